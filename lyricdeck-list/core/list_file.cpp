#include "list_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

const char* const list_file_name = "list3.txt";

namespace {

// Plenty for old lists kept by hand; past it the folder needs tidying rather than more names.
constexpr int most_numbered_names = 1000;

// The first of list3.txt<ending>, list3.txt.1<ending>, ... that names nothing in `folder`.
std::optional<fs::path> free_name(const fs::path& folder, const std::string& ending) {
    for (int n = 0; n < most_numbered_names; ++n) {
        const std::string number = n == 0 ? "" : "." + std::to_string(n);
        fs::path candidate = folder / (list_file_name + number + ending);
        std::error_code ec;
        // A dangling link counts as taken: renaming onto it would replace it.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
        if (ec && ec != std::errc::no_such_file_or_directory) return std::nullopt;
    }
    return std::nullopt;
}

bool holds_exactly(const fs::path& file, const std::string& text) {
    std::error_code ec;
    if (fs::file_size(file, ec) != text.size() || ec) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == text;
}

std::string last_error_text() {
    return errno != 0 ? std::generic_category().message(errno) : "the file could not be written";
}

bool write_whole(const fs::path& file, const std::string& text, std::string& error) {
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.close();
    if (out) return true;
    error = last_error_text();
    std::error_code ignored;
    fs::remove(file, ignored);
    return false;
}

}  // namespace

ListWrite write_list_file(const fs::path& folder, const std::string& text) {
    ListWrite result;
    const fs::path list = folder / list_file_name;
    std::error_code ec;
    const fs::file_status old = fs::symlink_status(list, ec);
    const bool has_old = fs::exists(old);
    if (fs::is_directory(old)) {
        result.error = std::string(list_file_name) + " is a folder";
        return result;
    }
    if (has_old && holds_exactly(list, text)) {
        result.unchanged = true;
        return result;
    }

    const std::optional<fs::path> fresh = free_name(folder, ".new");
    if (!fresh) {
        result.error = "no free name for writing the new list";
        return result;
    }
    if (!write_whole(*fresh, text, result.error)) return result;

    std::optional<fs::path> backup;
    if (has_old) {
        backup = free_name(folder, ".bak");
        if (backup) fs::rename(list, *backup, ec);
        if (!backup || ec) {
            result.error = backup ? "cannot keep the old list: " + ec.message() : "no free name for keeping the old list";
            fs::remove(*fresh, ec);
            return result;
        }
        result.backup = backup->filename().u8string();
    }
    fs::rename(*fresh, list, ec);
    if (ec) {
        result.error = ec.message();
        std::error_code ignored;
        if (backup) fs::rename(*backup, list, ignored);
        fs::remove(*fresh, ignored);
        result.backup.clear();
    }
    return result;
}
