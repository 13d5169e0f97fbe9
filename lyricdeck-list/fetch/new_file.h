// A new file put in place whole, never over one that is there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// How writing a new file ended.
enum class NewFileOutcome {
    written,
    exists,         // a file of that name is there; it was not touched
    cannot_write,   // the folder refuses new files (rights, a read-only drive)
    failed,         // anything else (a full disk); `error` says what
};

/// How writing a new file ended; the system's words in `error` when it did not.
struct NewFile {
    NewFileOutcome outcome = NewFileOutcome::failed;
    std::string error;
};

/// Writes `text` to a temporary name in `file`'s folder, then gives it `file`'s name only if no
/// file has that name, so that `file` is either absent or whole and an existing file is never
/// replaced. The temporary file is gone afterwards either way.
NewFile write_new_file(const std::filesystem::path& file, std::string_view text);
