#include "console_setup.h"

#include <string>

#include "platform/seam.h"
#include "display/screen.h"
#include "state/shared_state.h"

void SetWindowTransparency(int alpha) {
    HWND hwnd = GetConsoleWindow();
    if (hwnd == nullptr) {
        return;
    }
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha & 0xFF), LWA_ALPHA);
}

void setConsoleSize(int w, int h) {
    const std::string command = "mode con: cols=" + std::to_string(w) + " lines=" + std::to_string(h);
    run_console_command(command.c_str());
    std::lock_guard<std::mutex> lock(state_mutex);
    S.reprint();
}

void Hide_cursor() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE) {
        return;
    }
    CONSOLE_CURSOR_INFO cursorInfo;
    if (GetConsoleCursorInfo(out, &cursorInfo) == 0) {
        return;
    }
    cursorInfo.bVisible = FALSE;
    SetConsoleCursorInfo(out, &cursorInfo);
}
