// The one header through which lyricdeck and textprobe reach the operating system.
//
// On Windows it is Windows itself. Elsewhere it declares our own versions of exactly the
// Windows functions, types and constants that the programs use; two layers implement them:
// posix/ (what users run) and fake/ (what tests run), chosen at link time.
//
// The contract, for every layer:
//  - mciSendStringA: called from any thread, possibly at the same time; returns at once
//    (never waits for playback). 0 on success, a non-zero MCI error code otherwise. A status
//    query writes its reply as a NUL-terminated decimal number of milliseconds into the
//    buffer, within the capacity given; a reply that does not fit is an error.
//  - Sleep blocks the calling thread; GetTickCount is a millisecond tick that wraps at 2^32.
//  - Console calls fail (return 0) when standard output is not a console; text still goes out.
//  - GetConsoleWindow returns null when the process has no console window; the window calls
//    then are never made.
//  - GetAsyncKeyState has bit 0x8000 set while the key is down, whichever window has focus.
//
// Who calls what, and under the player's state_mutex (the outermost lock, see
// lyricdeck/state/shared_state.h):
//  - start_platform: the main thread, once, first thing in main, before any other call here
//    and before any other thread starts.
//  - Console output (text on the standard streams, GetStdHandle, SetConsoleCursorPosition,
//    Get/SetConsoleCursorInfo): any thread, also under state_mutex, since the screen draws
//    under it. A layer's own output locks therefore nest inside state_mutex and must never be
//    held while the layer calls back into the player.
//  - mciSendStringA, Sleep, run_console_command: any thread, never under state_mutex.
//  - GetConsoleWindow and the window calls: the main thread at start-up, then the topmost and
//    border watchers; never under state_mutex.
//  - GetAsyncKeyState: the three watchers (and the main thread in tests), never under the lock.
//  - GetTickCount, SetConsoleOutputCP, end_process: any thread, no lock needed.
//  - start_desktop_controls: the main thread, once, at start-up; publish_now_playing: the main
//    thread, never under state_mutex. Both return at once and never throw. The sink given to
//    the first is called from the layer's own threads, at any time after it returned, and so
//    are a published song's details (SongDetails), never under a lock of the layer's.
//  - log_line: any thread, also under state_mutex (its own lock nests inside and calls
//    nothing back); blocks only for one short append to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// log_line, in a header of its own for the layer's files that cannot take the rest of this one.
#include "platform/log_line.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

/// mciSendStringA through the Windows layer, which refuses to open a path that names no file
/// to play (a device, a folder, a pipe) as a missing file, at once; all else goes to winmm.
MCIERROR lyricdeck_mciSendStringA(LPCSTR command, LPSTR reply, UINT reply_capacity, HWND callback);
#define mciSendStringA lyricdeck_mciSendStringA

#else

using BOOL = int;
using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using COLORREF = DWORD;
using MCIERROR = DWORD;
using HANDLE = void*;
struct HWND__;
using HWND = HWND__*;

/// A console cell position, column X and row Y, both from 0.
struct COORD {
    SHORT X;
    SHORT Y;
};

/// The console cursor's size (percent of a cell) and visibility.
struct CONSOLE_CURSOR_INFO {
    DWORD dwSize;
    BOOL bVisible;
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr LONG_PTR WS_EX_LAYERED = 0x80000;
constexpr LONG WS_OVERLAPPEDWINDOW = 0xCF0000;
constexpr DWORD LWA_ALPHA = 0x2;

#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2)))
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_FRAMECHANGED = 0x20;

constexpr int VK_CONTROL = 0x11;
constexpr int VK_LEFT = 0x25;
constexpr int VK_RIGHT = 0x27;

/// Sends one MCI command text; any thread; returns at once; 0 or an MCI error code.
MCIERROR mciSendStringA(const char* command, char* reply, UINT reply_capacity, HWND callback);

/// Blocks the calling thread for about `ms` milliseconds.
void Sleep(DWORD ms);
/// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();

/// The handle of a standard stream, or INVALID_HANDLE_VALUE.
HANDLE GetStdHandle(DWORD which);
/// Moves the console cursor; fails (0) when the handle is not a console.
BOOL SetConsoleCursorPosition(HANDLE console, COORD where);
/// Reads the cursor's size and visibility; fails (0) when the handle is not a console.
BOOL GetConsoleCursorInfo(HANDLE console, CONSOLE_CURSOR_INFO* info);
/// Sets the cursor's size and visibility; fails (0) when the handle is not a console.
BOOL SetConsoleCursorInfo(HANDLE console, const CONSOLE_CURSOR_INFO* info);
/// Selects the code page in which console output is shown; 65001 is UTF-8.
BOOL SetConsoleOutputCP(UINT code_page);
/// The console's window, or null when there is none.
HWND GetConsoleWindow();

/// Reads a 32-bit window word (GWL_STYLE, GWL_EXSTYLE).
LONG GetWindowLongA(HWND window, int index);
/// Writes a 32-bit window word; returns the previous value.
LONG SetWindowLongA(HWND window, int index, LONG value);
/// Reads a pointer-sized window word.
LONG_PTR GetWindowLongPtrA(HWND window, int index);
/// Writes a pointer-sized window word; returns the previous value.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
/// Sets a layered window's opacity (with LWA_ALPHA).
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
/// Changes z-order (HWND_TOPMOST, HWND_NOTOPMOST) or applies a new frame (SWP_FRAMECHANGED).
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

/// Key state of one virtual-key code; bit 0x8000 set while the key is down.
SHORT GetAsyncKeyState(int virtual_key);

#endif

/// Runs the console-size command ("mode con: cols=W lines=H") and waits for it; result as
/// std::system gives it. Windows runs it through the command interpreter.
int run_console_command(const char* command);

/// Ends the process with `code` at once: output flushed, the console given back its settings,
/// and no static object destroyed, since detached threads may still be using them.
[[noreturn]] void end_process(int code);

/// The name under which freopen reaches the console: "CON" on Windows, the controlling
/// terminal elsewhere.
const char* console_device_name();

/// The parts of the layer that a program uses; start_platform starts only these, so a program
/// never gets a part it has no use for (a terminal in key mode, a session bus).
struct PlatformParts {
    /// Text on the standard streams, kept from driving the terminal.
    bool text = false;
    /// The console: cursor and size, given back at every way out.
    bool console = false;
    /// GetAsyncKeyState: the hotkeys, whichever window has the focus.
    bool keys = false;
    /// GetConsoleWindow and the window calls.
    bool window = false;
    /// start_desktop_controls and publish_now_playing.
    bool desktop = false;
    /// mciSendStringA.
    bool media = false;
};

/// Starts the parts named in `parts`, in the layer's fixed order, and returns once they are up
/// (a part the system cannot offer, such as X without a display, stays absent). A call to a part
/// not started gets the answer the layer gives where that part is missing: the console calls
/// fail, GetAsyncKeyState reports no key down, GetConsoleWindow returns null, mciSendStringA
/// refuses with a driver error, the desktop controls do nothing. Nothing starts later as a side
/// effect of such a call. On Windows the system serves those calls; this does what the
/// program's own glue needs there.
void start_platform(const PlatformParts& parts);

/// What the desktop (MPRIS, the media keys) may ask the player to do.
enum class PlayerRequest { next, previous, pause, resume, toggle_pause, go_to };

/// Where the desktop's requests go; `position_ms` counts for go_to only. Any thread; returns
/// at once, the request queued (lost when memory runs short); never throws.
using PlayerRequestSink = void (*)(PlayerRequest request, long long position_ms);

/// What a song's own file says it is; empty fields where it does not say.
struct SongTags {
    std::string title;
    std::vector<std::string> artists;
    std::string album;
    std::uint32_t track = 0;
};

/// What the desktop may ask of a song beyond its news, made from the player's records only
/// when asked, on the asker's thread: never at the song's start.
class SongDetails {
public:
    /// The song's title, artists, album and track from its tags (or else from how its file is
    /// named), read from its file now: only the bytes that hold them. All empty when the file
    /// does not open or memory runs short. Any thread; never throws.
    virtual SongTags tags() const noexcept = 0;
    virtual ~SongDetails() = default;
    /// The lyric lines as LRC text, time tags included, in the order they are shown: whole
    /// lines only, at most `max_bytes` of them. Empty when there are none, or when memory runs
    /// short. Any thread, also long after the song ended; never throws.
    virtual std::string lyrics_text(std::size_t max_bytes) const noexcept = 0;
};

/// The song now playing, as the desktop is told of it.
struct NowPlaying {
    /// False while there is nothing to play (an empty list).
    bool listed = false;
    bool paused = false;
    /// Counts the songs started, so the same entry played again is a new song.
    std::uint64_t song = 0;
    /// The media device's alias, for position queries.
    std::string alias;
    /// The media path as the list names it.
    std::string media_path;
    long long length_ms = 0;
    /// The song's lyrics and more, made when the desktop asks; null when there is nothing to
    /// ask (no song, or memory ran short at its start).
    std::shared_ptr<const SongDetails> details;
    /// True when this news is a jump of the position, to position_ms.
    bool seeked = false;
    long long position_ms = 0;
};

/// Starts the layer's desktop controls (Linux: MPRIS on the session bus; Windows: the media
/// keys), which send what they are asked to `sink`. Without a desktop nothing happens.
void start_desktop_controls(PlayerRequestSink sink);

/// Tells the desktop what plays now: at each song start, pause, resume and jump. News that
/// does not fit in memory is not told.
void publish_now_playing(const NowPlaying& now) noexcept;
