#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "new_file.h"

namespace {

NewFile with_errno(int error) {
    const bool refused = error == EACCES || error == EPERM || error == EROFS;
    return {refused ? NewFileOutcome::cannot_write : NewFileOutcome::failed, std::strerror(error)};
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The name without replacing: renameat2's no-replace where the file system has it, else a
// hard link (which fails on an existing name as well).
int rename_no_replace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

}  // namespace

NewFile write_new_file(const std::filesystem::path& file, std::string_view text) {
    static std::atomic<unsigned> serial{0};
    // Hidden and not ending in .lrc: a scan running beside never takes it for lyrics.
    const std::filesystem::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                              std::to_string(serial++) + ".part");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return with_errno(errno);
    const bool whole = write_all(fd, text);
    const int write_error = errno;
    if (::close(fd) != 0 || !whole) {
        ::unlink(temporary.c_str());
        return with_errno(whole ? errno : write_error);
    }
    const int error = rename_no_replace(temporary.c_str(), file.c_str());
    if (error == 0) return {NewFileOutcome::written, {}};
    ::unlink(temporary.c_str());
    if (error == EEXIST) return {NewFileOutcome::exists, {}};
    return with_errno(error);
}
