#include "job_control.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <iterator>
#include <mutex>

#include "part_table.h"

namespace job_control {

namespace {

constexpr Order let_go_order[] = {Order::media, Order::terminal_settings, Order::terminal_output};

struct Part {
    Order order;
    Step let_go;
    Step take_back;
};

exit_guard::PartTable<Part> parts;

// The default action stops the whole process; our handler is put back once it continues. In
// an orphaned process group the kernel drops the signal, so nothing stops: no one could
// continue it.
void stop_as_the_signal_would() {
    struct sigaction stop_action {};
    struct sigaction ours {};
    stop_action.sa_handler = SIG_DFL;
    sigemptyset(&stop_action.sa_mask);
    if (sigaction(SIGTSTP, &stop_action, &ours) != 0) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace

bool enlist(Order order, Step let_go, Step take_back) {
    return parts.add(Part{order, let_go, take_back}, [](const Part& a, const Part& b) { return a.let_go == b.let_go; });
}

bool in_foreground(int fd) {
    const pid_t foreground = tcgetpgrp(fd);
    return foreground < 0 || foreground == getpgrp();
}

void stop() {
    const auto copy = parts.copy(false);
    // A process that is giving everything back ends rather than stops.
    if (copy.closed) return;
    for (Order order : let_go_order) {
        for (std::size_t i = 0; i < copy.count; ++i) {
            if (copy.parts[i].order == order) copy.parts[i].let_go();
        }
    }
    stop_as_the_signal_would();
    continued();
}

void continued() {
    const auto copy = parts.copy(false);
    if (copy.closed) return;
    for (auto order = std::size(let_go_order); order-- > 0;) {
        for (std::size_t i = 0; i < copy.count; ++i) {
            if (copy.parts[i].order == let_go_order[order]) copy.parts[i].take_back();
        }
    }
}

void close() { parts.copy(true); }

}  // namespace job_control
