#include <cstdio>
#include <cstdlib>
#include <thread>

#include "playback/startup.h"

int main() {
    int code = run_player([](void (*body)()) { std::thread(body).detach(); });
    // The detached watchers still run: end without destroying the state they use.
    std::fflush(nullptr);
    std::_Exit(code);
}
