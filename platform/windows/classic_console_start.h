// The move to a classic console window, carried out with Windows' process calls.
#pragma once

#include <string>

namespace classic_console {
/// With the console window of class `window_class`: a process not yet restarted in a pseudo
/// console starts the program again in a classic console host and ends once that one is up;
/// otherwise, or when the start fails, it returns and the program carries on. A restarted
/// process tells the one that started it that it is up. Main thread, before anything else.
void move_if_pseudo_console(const std::wstring& window_class);
}  // namespace classic_console
