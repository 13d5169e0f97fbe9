#include "wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace wake_pipe {

bool start_thread(Ends& ends, void (*run)()) {
    int made[2];
    if (pipe2(made, O_CLOEXEC) != 0) return false;
    fcntl(made[1], F_SETFL, O_NONBLOCK);
    // Written before the thread starts, which publishes them to it.
    ends = Ends{made[0], made[1]};
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        close(made[0]);
        close(made[1]);
        ends = Ends{};
        return false;
    }
    return true;
}

}  // namespace wake_pipe
