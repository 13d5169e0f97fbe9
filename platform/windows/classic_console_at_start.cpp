// lyricdeck.exe only (textprobe stays in whatever console it has): the move to a classic
// console window happens before main, ahead of any window call.
#include <string>

#include "classic_console_start.h"
#include "platform/seam.h"

namespace {

std::wstring console_window_class() {
    const HWND window = GetConsoleWindow();
    wchar_t name[256];
    const int got = window == nullptr ? 0 : GetClassNameW(window, name, 256);
    return got > 0 ? std::wstring(name, static_cast<std::size_t>(got)) : L"";
}

struct MoveAtStart {
    MoveAtStart() { classic_console::move_if_pseudo_console(console_window_class()); }
} move_at_start;

}  // namespace
