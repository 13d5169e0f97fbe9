// The log kept in memory, for tests to read.
#include <mutex>

#include "fake.h"
#include "journal.h"

namespace fake {
namespace {
std::mutex m;
std::vector<std::string> lines;
}  // namespace

std::vector<std::string> logged() {
    std::lock_guard<std::mutex> lock(m);
    return lines;
}

void clear_log() {
    std::lock_guard<std::mutex> lock(m);
    lines.clear();
}

}  // namespace fake

void log_line(std::string_view line) noexcept {
    try {
        std::lock_guard<std::mutex> lock(fake::m);
        fake::lines.emplace_back(line);
    } catch (...) {
        // As the real layers: a line that cannot be kept is lost.
    }
}
