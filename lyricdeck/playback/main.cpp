#include <thread>

#include "platform/seam.h"
#include "playback/startup.h"

int main() {
    PlatformParts parts;
    parts.text = parts.console = parts.keys = parts.window = parts.desktop = parts.media = true;
    start_platform(parts);
    // The detached watchers still run: end without destroying the state they use.
    end_process(run_player([](void (*body)()) { std::thread(body).detach(); }));
}
