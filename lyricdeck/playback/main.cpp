#include <thread>

#include "platform/seam.h"
#include "playback/startup.h"

int main() {
    // The detached watchers still run: end without destroying the state they use.
    end_process(run_player([](void (*body)()) { std::thread(body).detach(); }));
}
