// The scripted platform layer that tests link instead of the real one, and the small API
// through which a test scripts and inspects it. Everything runs on a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/seam.h"

namespace fake {

/// Thrown by Sleep on every virtual thread once the clock passes its deadline; it unwinds
/// loops that never return.
struct End {};

/// Virtual time with scheduled events and a cooperative scheduler: the threads of a run take
/// turns, one at a time, and each runs until it sleeps, so every run is deterministic.
class Clock {
public:
    /// Time `start`, no events, no deadline.
    void reset(std::uint64_t start = 0);
    /// The current virtual time in milliseconds.
    std::uint64_t now() const;
    /// Sleep throws End once it would wake later than `t`.
    void end_at(std::uint64_t t);
    /// Runs `fn` when the clock reaches `t` (events at equal times run in the order given).
    void at(std::uint64_t t, std::function<void()> fn);
    /// Sleep's work: let the other threads and the events due run, then wake `ms` later.
    void sleep(DWORD ms);
    /// Every sleep taken: (virtual time it began, length).
    std::vector<std::pair<std::uint64_t, DWORD>> sleeps() const;
};
extern Clock clock;

/// Runs `body` on the calling thread and each of `threads` on its own virtual thread until
/// the deadline ends them all (or they return). Returns true when `body` returned by itself.
bool run_until_end(const std::function<void()>& body,
                   const std::vector<std::function<void()>>& threads = {});

/// Starts `fn` as one more virtual thread of the current run (what a test hands the player
/// in place of std::thread). Only valid inside run_until_end.
void spawn(std::function<void()> fn);

/// One line per notable effect of any fake, in order ("run mode con: ...", "alpha 100", ...).
std::vector<std::string> journal();
/// Appends one line to the journal (fakes, and tests marking their own steps).
void note(const std::string& line);

/// The lines written to the log so far, in order.
std::vector<std::string> logged();

/// Scripted media devices: the MCI command interpreter of the tests.
class Media {
public:
    struct Entry {
        std::uint64_t time;
        std::string command;
        MCIERROR result;
    };
    void reset();
    /// A file that opens and plays for `length_ms`.
    Media& file(const std::string& path, long long length_ms);
    /// Open of `path` is refused (a path never registered is refused too).
    Media& refuse_open(const std::string& path);
    /// Play of a device opened from `path` is refused.
    Media& refuse_play(const std::string& path);
    /// Length query of a device opened from `path` is refused.
    Media& refuse_length(const std::string& path);
    /// Every command sent, with its virtual time and result.
    std::vector<Entry> log() const;
    /// Just the command texts of log().
    std::vector<std::string> commands() const;
    /// How many devices are open now.
    int open_devices() const;
    MCIERROR send(const char* command, char* reply, UINT capacity);
};
extern Media media;

/// Standard output and error as the console shows them, and the cursor.
class Console {
public:
    enum class Output { console, redirected, invalid };
    /// Empties the transcript, captures std::cout and std::cerr, output is a console.
    void reset();
    /// Gives std::cout and std::cerr back their own buffers.
    void release();
    void set_output(Output kind);
    Output output() const;
    /// Everything written to standard output.
    std::string out() const;
    /// Everything written to standard error.
    std::string err() const;
    /// The 45 x 4 window as a person sees it, both streams drawn as the posix layer draws
    /// them: rows trimmed on the right, joined by "\n".
    std::string picture() const;
    /// Standard output's transcript as readable lines: "text <bytes>", "move X,Y".
    std::vector<std::string> transcript() const;
    CONSOLE_CURSOR_INFO cursor() const;
    void set_cursor(CONSOLE_CURSOR_INFO info);
    UINT code_page() const;

    // Used by the seam functions.
    void write_out(const std::string& text);
    void write_err(const std::string& text);
    void move(COORD where);
    void set_code_page(UINT cp);
};
extern Console console;

/// The console window (or none), its styles, opacity, z-order and frame refreshes.
class Window {
public:
    /// A window with `style` and `ex_style`, opaque, not topmost; or no window at all.
    void reset(bool exists = true, LONG style = 0x14CF0000, LONG_PTR ex_style = 0x100);
    bool exists() const;
    LONG style() const;
    LONG_PTR ex_style() const;
    /// Opacity last set through SetLayeredWindowAttributes, or -1.
    int alpha() const;
    bool topmost() const;
    int frame_refreshes() const;

    // Used by the seam functions.
    HWND handle() const;
    LONG get_long(int index) const;
    void set_long(int index, LONG_PTR value);
    void set_alpha(int alpha);
    void set_pos(HWND insert_after, UINT flags);
};
extern Window window;

/// The keyboard: which virtual keys are down.
class Keys {
public:
    void reset();
    void down(int vk);
    void up(int vk);
    /// From now: `keys` go down together and come up `hold_ms` later.
    void press(std::initializer_list<int> keys, std::uint64_t hold_ms);
    /// At virtual time `t`: as press().
    void press_at(std::uint64_t t, std::initializer_list<int> keys, std::uint64_t hold_ms);
    bool is_down(int vk) const;
    /// How many key-state queries were made.
    int queries() const;
    void count_query();
};
extern Keys keys;

/// The desktop: what the player told it, and requests sent as MPRIS or a media key would.
class Desktop {
public:
    void reset();
    /// Whether the player started its desktop controls.
    bool started() const;
    /// Sends `request` to the player now, from the calling virtual thread (or a clock event).
    void request(PlayerRequest request, long long position_ms = 0) const;
    /// Everything published, in order.
    std::vector<NowPlaying> published() const;
    /// The lyrics that `now` gives when the desktop asks for at most `max_bytes` of them, as
    /// MPRIS asks; empty without details.
    static std::string lyrics_of(const NowPlaying& now, std::size_t max_bytes);

    // Used by the seam functions.
    void start(PlayerRequestSink sink);
    void publish(const NowPlaying& now);
};
extern Desktop desktop;

/// Console commands that the player asked to run, and the result they give.
std::vector<std::string> commands_run();
void set_command_result(int result);

/// Resets every fake: clock at 0, no files, empty console (captured), a window, no keys.
void reset_all();

}  // namespace fake
