// The restarted player is marked in its environment (which the console host passes on) with
// the id of the process that started it; it sets that process's event once it is up, so the
// first one ends only when the user already has the new window.
#include "classic_console_start.h"

#include <string>
#include <vector>

#include "classic_console.h"
#include "platform/seam.h"

namespace classic_console {

namespace {

constexpr wchar_t mark_name[] = L"LYRICDECK_RESTARTED_BY";
// Long enough for a console host to come up on a busy machine.
constexpr DWORD wait_for_new_ms = 10000;

std::wstring up_event_name(const std::wstring& starter) { return L"Local\\lyricdeck-up-" + starter; }

std::wstring environment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return L"";
    std::vector<wchar_t> value(size);
    const DWORD got = GetEnvironmentVariableW(name, value.data(), size);
    return got > 0 && got < size ? std::wstring(value.data(), got) : L"";
}

std::wstring program_path() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) return L"";
        if (got < path.size()) return std::wstring(path.data(), got);
        path.resize(path.size() * 2);
    }
}

std::wstring current_folder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> folder(size + 1);
    const DWORD got = GetCurrentDirectoryW(size + 1, folder.data());
    return got > 0 && got <= size ? std::wstring(folder.data(), got) : L"";
}

std::wstring system_folder() {
    wchar_t folder[MAX_PATH];
    const UINT got = GetSystemDirectoryW(folder, MAX_PATH);
    return got > 0 && got < MAX_PATH ? std::wstring(folder, got) : L"";
}

Started start(const StartRequest& request) {
    const std::wstring me = std::to_wstring(GetCurrentProcessId());
    HANDLE up = CreateEventW(nullptr, TRUE, FALSE, up_event_name(me).c_str());
    if (up == nullptr) return Started::refused;
    SetEnvironmentVariableW(mark_name, me.c_str());
    std::wstring command_line = request.command_line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(request.application.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0,
                                        nullptr, request.folder.c_str(), &startup, &process);
    SetEnvironmentVariableW(mark_name, nullptr);
    if (started == 0) {
        CloseHandle(up);
        return Started::refused;
    }
    const HANDLE either[] = {up, process.hProcess};
    const DWORD which = WaitForMultipleObjects(2, either, FALSE, wait_for_new_ms);
    // A host that is still coming up after the wait is ended: two players must never run.
    if (which != WAIT_OBJECT_0 && which != WAIT_OBJECT_0 + 1) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(up);
    return which == WAIT_OBJECT_0 ? Started::running : Started::refused;
}

void tell_starter(const std::wstring& starter) {
    HANDLE up = OpenEventW(EVENT_MODIFY_STATE, FALSE, up_event_name(starter).c_str());
    if (up == nullptr) return;
    SetEvent(up);
    CloseHandle(up);
}

}  // namespace

void move_if_pseudo_console(const std::wstring& window_class) {
    const std::wstring starter = environment(mark_name);
    if (!starter.empty()) tell_starter(starter);
    const Inputs inputs{window_class, !starter.empty(), system_folder(), program_path(), current_folder()};
    if (decide(inputs, start).end_here) ExitProcess(0);
}

}  // namespace classic_console
