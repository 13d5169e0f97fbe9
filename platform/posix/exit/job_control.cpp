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

// Each part's `step`, order by order, as the orders from `first` to `last` run. False, with
// nothing run, once the process is giving everything back: it ends rather than stops.
template <class OrderIterator>
bool run_in_order(OrderIterator first, OrderIterator last, Step Part::*step) {
    const auto copy = parts.copy(false);
    if (copy.closed) return false;
    for (; first != last; ++first) {
        for (std::size_t i = 0; i < copy.count; ++i) {
            if (copy.parts[i].order == *first) (copy.parts[i].*step)();
        }
    }
    return true;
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
    if (!run_in_order(std::begin(let_go_order), std::end(let_go_order), &Part::let_go)) return;
    stop_as_the_signal_would();
    continued();
}

void continued() { (void)run_in_order(std::rbegin(let_go_order), std::rend(let_go_order), &Part::take_back); }

void close() { parts.copy(true); }

}  // namespace job_control
