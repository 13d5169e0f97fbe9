// Virtual clock and cooperative scheduler: exactly one virtual thread runs at a time and
// hands over only inside Sleep, to the thread that wakes first (ties: the one that slept
// first). Events due before that wake-up run first, in time order.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "fake.h"
#include "journal.h"

namespace fake {

Clock clock;

namespace {

struct Participant {
    int id = 0;
    std::uint64_t wake = 0;
    std::uint64_t seq = 0;
    bool done = false;
};

std::mutex m;
std::condition_variable turn;
std::atomic<std::uint64_t> now_ms{0};
std::optional<std::uint64_t> deadline;
std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> events;
std::vector<std::pair<std::uint64_t, DWORD>> sleep_log;
std::uint64_t next_seq = 0;

// The current run, if any.
bool running = false;
bool ended = false;
int current = -1;
int next_id = 0;
std::map<int, std::unique_ptr<Participant>> participants;
std::vector<std::thread> spawned;
thread_local int my_id = -1;

// Runs every event due at or before `t`, in order, with the lock released around each.
void fire_events_until(std::unique_lock<std::mutex>& lock, std::uint64_t t) {
    while (!events.empty() && events.begin()->first.first <= t) {
        auto node = events.extract(events.begin());
        if (node.key().first > now_ms) {
            now_ms = node.key().first;
        }
        lock.unlock();
        node.mapped()();
        lock.lock();
    }
}

// Hands the turn to the participant that wakes first; called by the thread giving it up.
void schedule_next(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        Participant* next = nullptr;
        for (auto& [id, p] : participants) {
            if (!p->done && (next == nullptr || std::make_pair(p->wake, p->seq) < std::make_pair(next->wake, next->seq))) {
                next = p.get();
            }
        }
        if (next == nullptr) {
            current = -1;
            turn.notify_all();
            return;
        }
        if (!ended && deadline && next->wake > *deadline) {
            fire_events_until(lock, *deadline);
            ended = true;
            now_ms = *deadline;
        }
        if (!ended) {
            std::uint64_t wake = next->wake;
            fire_events_until(lock, wake);
            // An event may not add threads that wake earlier, but it may spawn: look again.
            bool earlier = false;
            for (auto& [id, p] : participants) {
                if (!p->done && std::make_pair(p->wake, p->seq) < std::make_pair(next->wake, next->seq)) {
                    earlier = true;
                }
            }
            if (earlier) {
                continue;
            }
            if (wake > now_ms) {
                now_ms = wake;
            }
        }
        current = next->id;
        turn.notify_all();
        return;
    }
}

void wait_turn(std::unique_lock<std::mutex>& lock) {
    turn.wait(lock, [] { return current == my_id; });
}

int add_participant() {
    auto p = std::make_unique<Participant>();
    p->id = next_id++;
    p->wake = now_ms;
    p->seq = next_seq++;
    int id = p->id;
    participants[id] = std::move(p);
    return id;
}

void finish(std::unique_lock<std::mutex>& lock) {
    participants[my_id]->done = true;
    schedule_next(lock);
}

}  // namespace

void Clock::reset(std::uint64_t start) {
    std::lock_guard<std::mutex> lock(m);
    now_ms = start;
    deadline.reset();
    events.clear();
    sleep_log.clear();
}

std::uint64_t Clock::now() const { return now_ms; }

void Clock::end_at(std::uint64_t t) {
    std::lock_guard<std::mutex> lock(m);
    deadline = t;
}

void Clock::at(std::uint64_t t, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m);
    events.emplace(std::make_pair(t, next_seq++), std::move(fn));
}

std::vector<std::pair<std::uint64_t, DWORD>> Clock::sleeps() const {
    std::lock_guard<std::mutex> lock(m);
    return sleep_log;
}

void Clock::sleep(DWORD ms) {
    std::unique_lock<std::mutex> lock(m);
    sleep_log.emplace_back(now_ms, ms);
    std::uint64_t target = now_ms + ms;
    if (!running || my_id < 0) {
        // A single thread outside a run: just move time on.
        if (deadline && target > *deadline) {
            fire_events_until(lock, *deadline);
            now_ms = *deadline;
            throw End{};
        }
        fire_events_until(lock, target);
        now_ms = target;
        return;
    }
    Participant& me = *participants[my_id];
    if (ended) {
        throw End{};
    }
    me.wake = target;
    me.seq = next_seq++;
    schedule_next(lock);
    wait_turn(lock);
    if (ended) {
        throw End{};
    }
}

void spawn(std::function<void()> fn) {
    std::unique_lock<std::mutex> lock(m);
    int id = add_participant();
    spawned.emplace_back([id, fn = std::move(fn)] {
        std::unique_lock<std::mutex> inner(m);
        my_id = id;
        wait_turn(inner);
        if (!ended) {
            inner.unlock();
            try {
                fn();
            } catch (const End&) {
            }
            inner.lock();
        }
        finish(inner);
    });
}

bool run_until_end(const std::function<void()>& body, const std::vector<std::function<void()>>& threads) {
    {
        std::unique_lock<std::mutex> lock(m);
        running = true;
        ended = false;
        participants.clear();
        next_id = 0;
        my_id = add_participant();
        current = my_id;
    }
    for (const auto& t : threads) {
        spawn(t);
    }
    bool returned = false;
    try {
        body();
        returned = true;
    } catch (const End&) {
    }
    std::vector<std::thread> to_join;
    {
        std::unique_lock<std::mutex> lock(m);
        finish(lock);
        turn.wait(lock, [] {
            for (auto& [id, p] : participants) {
                if (!p->done) {
                    return false;
                }
            }
            return true;
        });
        to_join.swap(spawned);
    }
    for (auto& t : to_join) {
        t.join();
    }
    std::lock_guard<std::mutex> lock(m);
    running = false;
    participants.clear();
    my_id = -1;
    current = -1;
    return returned;
}

}  // namespace fake

void Sleep(DWORD ms) { fake::clock.sleep(ms); }

DWORD GetTickCount() { return static_cast<DWORD>(fake::clock.now()); }
