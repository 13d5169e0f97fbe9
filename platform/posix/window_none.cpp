// Until the X11 layer lands: no console window and no key ever down.
#include "platform/seam.h"

HWND GetConsoleWindow() { return nullptr; }
LONG GetWindowLongA(HWND, int) { return 0; }
LONG SetWindowLongA(HWND, int, LONG) { return 0; }
LONG_PTR GetWindowLongPtrA(HWND, int) { return 0; }
LONG_PTR SetWindowLongPtrA(HWND, int, LONG_PTR) { return 0; }
BOOL SetLayeredWindowAttributes(HWND, COLORREF, BYTE, DWORD) { return FALSE; }
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { return FALSE; }
SHORT GetAsyncKeyState(int) { return 0; }
