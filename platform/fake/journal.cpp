#include "journal.h"

#include <mutex>
#include <vector>

#include "fake.h"

namespace fake {
namespace {
std::mutex m;
std::vector<std::string> lines;
std::vector<std::string> commands;
int command_result = 0;
}  // namespace

void note(const std::string& line) {
    std::lock_guard<std::mutex> lock(m);
    lines.push_back(line);
}

void clear_journal() {
    std::lock_guard<std::mutex> lock(m);
    lines.clear();
    commands.clear();
    command_result = 0;
}

std::vector<std::string> journal() {
    std::lock_guard<std::mutex> lock(m);
    return lines;
}

std::vector<std::string> commands_run() {
    std::lock_guard<std::mutex> lock(m);
    return commands;
}

void set_command_result(int result) {
    std::lock_guard<std::mutex> lock(m);
    command_result = result;
}

void reset_all() {
    clock.reset();
    media.reset();
    console.reset();
    window.reset();
    keys.reset();
    desktop.reset();
    clear_journal();
    clear_log();
}

}  // namespace fake

int run_console_command(const char* command) {
    int result;
    {
        std::lock_guard<std::mutex> lock(fake::m);
        fake::commands.emplace_back(command);
        result = fake::command_result;
    }
    fake::note(std::string("run ") + command);
    return result;
}

const char* console_device_name() { return "/dev/tty"; }
