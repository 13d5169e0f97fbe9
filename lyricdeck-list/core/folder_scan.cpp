/*
 * Walks the tree below top depth first on a stack of Pending folders, each carrying its path and
 * the folder names leading to it from top. Each folder is told by its FolderId before it is read,
 * so system folders and folders reached a second time through links are passed over. Sub-folders
 * go on the stack, lyrics names are listed by name alone, and media names are listed only when
 * their first bytes look like audio; other skips are counted or warned of. Failures at the top
 * fill scan.error and end the scan, failures below become warnings.
 */
#include "folder_scan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "audio_signature.h"
#include "file_system.h"
#include "list_text.h"
#include "natural_order.h"
#include "shown_text.h"
#include "song_names.h"

namespace fs = std::filesystem;

namespace {

constexpr char separator = static_cast<char>(fs::path::preferred_separator);

// A folder below the top as the list would write it; "." for the top itself.
std::string shown_folder(const std::vector<std::string>& folder) {
    if (folder.empty()) return ".";
    // relative_path gets the parent names and the last name apart.
    return shown_text(relative_path({folder.begin(), folder.end() - 1}, folder.back(), separator));
}

struct Pending {
    fs::path path;
    std::vector<std::string> folder;
};

// Why the top folder cannot be read; empty when it can be tried.
std::string top_folder_problem(const fs::path& top) {
    // The missing case is tested first, giving "no such folder" rather than the system's message.
    std::error_code ec;
    const fs::file_status status = fs::status(top, ec);
    if (status.type() == fs::file_type::not_found) return "no such folder";
    if (ec) return ec.message();
    if (!fs::is_directory(status)) return "not a folder";
    return {};
}

enum class Content { audio, empty, not_audio, unreadable };

// Only the first bytes: a library's songs are many and large.
Content content_of(const fs::path& file) {
    // Only audio_signature_size bytes are read.
    const std::optional<std::string> head = read_start(file, audio_signature_size);
    if (!head) return Content::unreadable;
    if (head->empty()) return Content::empty;
    return starts_like_audio(*head) ? Content::audio : Content::not_audio;
}

}  // namespace

bool is_system_folder_name(const std::string& name) {
    // ".Trash" is matched as a prefix with case; the other two names through equal_folded.
    return name.rfind(".Trash", 0) == 0 || equal_folded(name, "$RECYCLE.BIN") ||
           equal_folded(name, "System Volume Information");
}

FolderScan scan_folder(const fs::path& top) {
    FolderScan scan;
    scan.error = top_folder_problem(top);
    if (!scan.error.empty()) return scan;

    // Fetched once per scan; empty on Windows.
    const std::vector<FolderId> never_entered = system_folder_ids();
    std::set<FolderId> read_already;
    std::vector<Pending> pending{{top, {}}};
    while (!pending.empty()) {
        const Pending here = std::move(pending.back());
        pending.pop_back();
        const bool is_top = here.folder.empty();
        const auto problem = [&](const std::error_code& ec) {
            if (is_top) {
                scan.error = ec.message();
            } else {
                scan.warnings.push_back("skipped folder " + shown_folder(here.folder) + ": " + ec.message());
            }
        };
        // The folder's own identity, not its resolved path: resolving costs a look-up per part
        // of the path, for every folder of a deep tree.
        std::error_code ec;
        const std::optional<FolderId> id = folder_id(here.path, ec);
        if (!id) {
            problem(ec);
            if (is_top) return scan;
            continue;
        }
        // The top is exempt, so a scan started inside one of these folders still reads it.
        if (!is_top && std::find(never_entered.begin(), never_entered.end(), *id) != never_entered.end()) continue;
        // insert fails for an identity already read, skipping a folder met again through a link.
        if (!read_already.insert(*id).second) continue;

        const std::vector<FolderEntry> entries = read_folder(here.path, ec);
        if (ec && entries.empty()) {
            problem(ec);
            if (is_top) return scan;
            continue;
        }
        std::vector<Pending> below;
        for (const FolderEntry& entry : entries) {
            const std::optional<std::string>& name = entry.name;
            if (!name) {
                scan.warnings.push_back("skipped a name in " + shown_folder(here.folder) + " that is not valid Unicode");
                continue;
            }
            if (entry.is_folder) {
                if (is_system_folder_name(*name) || is_hidden_folder(entry.path, *name)) {
                    ++scan.skipped.hidden_folders;
                    continue;
                }
                below.push_back({entry.path, here.folder});
                below.back().folder.push_back(*name);
                continue;
            }
            if (is_lyrics_name(*name)) {
                scan.files.push_back({here.folder, *name});
                continue;
            }
            if (!is_media_name(*name)) continue;
            // Media names starting with "._" are counted apart and never read.
            if (name->rfind("._", 0) == 0) {
                ++scan.skipped.apple_double;
                continue;
            }
            switch (content_of(entry.path)) {
                case Content::audio:
                    scan.files.push_back({here.folder, *name});
                    break;
                case Content::empty:
                    ++scan.skipped.empty_files;
                    break;
                case Content::not_audio:
                    ++scan.skipped.not_audio;
                    break;
                case Content::unreadable:
                    scan.warnings.push_back("skipped " + shown_text(relative_path(here.folder, *name, separator)) +
                                            ": it cannot be read");
                    break;
            }
        }
        if (ec) problem(ec);
        // Last pushed, first read: sub-folders in their list order, so that a folder reached by
        // two ways is always listed under the same one.
        std::sort(below.begin(), below.end(), [](const Pending& x, const Pending& y) {
            // Sorted descending so the stack pops in natural order: [a2, b, a10] becomes b, a10,
            // a2, and a2 is read first.
            return natural_compare(x.folder.back(), y.folder.back()) > 0;
        });
        for (Pending& p : below) pending.push_back(std::move(p));
    }
    // Sorted, so the warnings' order does not hang on the order in which folders were listed.
    std::sort(scan.warnings.begin(), scan.warnings.end());
    return scan;
}
