// Whether the player moves itself to a classic console window: Windows Terminal hosts console
// programs in a pseudo console, whose window (the one GetConsoleWindow gives) is hidden, so
// the player's window calls and its 45 x 4 size would act on nothing the user sees.
#pragma once

#include <functional>
#include <string>

namespace classic_console {

/// What the decision looks at.
struct Inputs {
    std::wstring window_class;   ///< class of the console window; empty when there is none
    bool restarted = false;      ///< this process was started by an earlier one of the player
    std::wstring system_folder;  ///< the Windows system folder (System32)
    std::wstring program;        ///< full path of the running program
    std::wstring folder;         ///< current working folder
};

/// A start of the program in a classic console host.
struct StartRequest {
    std::wstring application;   ///< the console host to run
    std::wstring command_line;  ///< its command line: the host, then the program, each quoted
    std::wstring folder;        ///< working folder of the new process
};

/// How a requested start went: running (the new player is up) or refused (it could not be
/// started, or its host ended before it was up).
enum class Started { running, refused };

/// What to do.
struct Decision {
    bool start_requested = false;
    StartRequest request;   ///< meaningful when start_requested
    bool end_here = false;  ///< this process ends now; otherwise it carries on as it is
};

/// The window class of Windows Terminal's pseudo console.
inline const wchar_t* const pseudo_console_class = L"PseudoConsoleWindow";

/// Decides from `inputs`, calling `start` only when a start is wanted, at most once.
Decision decide(const Inputs& inputs, const std::function<Started(const StartRequest&)>& start);

}  // namespace classic_console
