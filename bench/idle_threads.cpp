// The least a player of this design can cost while it plays: three threads that wake every
// 10 ms (the hotkey watchers) and one every 50 ms (the lyric loop), doing nothing else, until
// the process is ended. bench/measure_playback.sh adds its CPU time to gst-launch's.
#include <chrono>
#include <thread>

namespace {

[[noreturn]] void wake_every(int ms) {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int main() {
    for (int i = 0; i < 3; ++i) std::thread(wake_every, 10).detach();
    wake_every(50);
}
