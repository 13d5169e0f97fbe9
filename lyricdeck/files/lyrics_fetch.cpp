#include "lyrics_fetch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "media_signature.h"
#include "platform/regular_file.h"

namespace {

// One reader beside the parser while files come from the cache (more only took turns on the
// same cores); more, up to enough to keep a disk's queue busy (4 left it half idle), while
// reads wait: a reader is added after a window of files of which several took long, and no
// more once one added did not make a window faster (under Wine every call waits on its one
// server, and more readers only queue there).
constexpr unsigned first_readers = 1;
constexpr unsigned most_readers = 8;
constexpr auto slow_fetch = std::chrono::microseconds(50);
constexpr std::size_t window_files = 64;
constexpr unsigned slow_in_window = 6;
// A window after an added reader must take at most this share of the one before it.
constexpr double faster_with_reader = 0.9;
// How far the readers may run ahead, in files and in bytes held, so that a list of huge files
// never holds more than a few of them at once.
constexpr std::size_t files_ahead = 64;
constexpr std::size_t bytes_ahead = 64u << 20;
// Idle readers are woken once this many files are free to claim, not for every file taken: a
// wake-up per file cost more than the reading. Each reader woken has several files to take, so
// that eight readers switch no more often than four did.
constexpr std::size_t refill_files = 32;
constexpr std::size_t files_per_wake = 8;
// A slot keeps a buffer this large for its next file, so that a list of small files allocates
// once per slot rather than once per file.
constexpr std::size_t kept_buffer_bytes = FileBytes::whole_at_once_bytes;

struct Slot {
    FileBytes bytes;
    Fetched fetched = Fetched::unopened;
    bool done = false;
};

void fetch(const std::string& path, Listed listed, Slot& slot) {
    try {
        switch (slot.bytes.read_unless_head(path, listed, media_signature_size, is_tagged_media)) {
            case FileBytes::Outcome::unopened: slot.fetched = Fetched::unopened; break;
            case FileBytes::Outcome::whole: slot.fetched = Fetched::whole; break;
            case FileBytes::Outcome::head_only: slot.fetched = Fetched::read_by_caller; break;
        }
    } catch (...) {
        // Out of memory before the read itself (the path's own copies): the caller tries again.
        slot.fetched = Fetched::read_by_caller;
    }
}

class Fetcher {
public:
    Fetcher(const std::vector<std::string>& paths, std::vector<Listed> listed)
        : paths_(paths), listed_(std::move(listed)), slots_(std::min(paths.size(), files_ahead)) {}

    ~Fetcher() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        room_.notify_all();
        for (std::thread& reader : readers_) reader.join();
    }

    // Fewer threads than asked (or none) when the system gives no more: the caller then reads
    // what no reader has claimed, and no more are asked for.
    void start_readers(unsigned count) {
        for (unsigned i = 0; i < count && may_add_; ++i) {
            try {
                readers_.emplace_back([this] { read_ahead(); });
            } catch (const std::system_error&) {
                may_add_ = false;
            }
        }
    }

    void take_all(const std::function<void(std::size_t, Fetched, std::string_view)>& use) {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            add_reader_if_slow(i);
            Slot& slot = slots_[i % slots_.size()];
            bool mine = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (claimed_ == i) {
                    ++claimed_;
                    mine = true;
                }
                // While a reader is still on this file, fetch the next one here rather than
                // sleep: a wake-up per file costs more than a read.
                while (!mine && !slot.done) {
                    if (claimed_ < paths_.size() && free_to_claim() > 0 && held_ < bytes_ahead) {
                        const std::size_t next = claimed_++;
                        lock.unlock();
                        timed_fetch(paths_[next], listed_[next], slots_[next % slots_.size()]);
                        lock.lock();
                        mark_fetched(next);
                    } else {
                        waiting_for_ = i;
                        ready_.wait(lock, [&] { return slot.done; });
                        waiting_for_ = none;
                    }
                }
            }
            if (mine) timed_fetch(paths_[i], listed_[i], slot);
            use(i, slot.fetched, slot.fetched == Fetched::whole ? slot.bytes.text() : std::string_view());
            const std::size_t held = slot.bytes.text().size();
            slot.bytes.clear_keeping(kept_buffer_bytes);
            std::size_t wake = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                slot.done = false;
                taken_ = i + 1;
                if (!mine) held_ -= held;
                const std::size_t left = paths_.size() - claimed_;
                if (idle_readers_ > 0 && held_ < bytes_ahead && free_to_claim() >= std::min(refill_files, left)) {
                    wake = std::min<std::size_t>(idle_readers_, std::min(free_to_claim(), left) / files_per_wake + 1);
                }
            }
            for (std::size_t n = 0; n < wake; ++n) room_.notify_one();
        }
    }

private:
    // One more reader once enough reads waited for a disk; on the caller's thread.
    void add_reader_if_slow(std::size_t taken) {
        if (taken % window_files != 0) return;
        const auto now = std::chrono::steady_clock::now();
        const auto took = now - window_start_;
        window_start_ = now;
        const unsigned slow = slow_fetches_.exchange(0, std::memory_order_relaxed);
        if (taken == 0 || !may_add_ || readers_.empty()) return;
        if (added_last_window_ && took > previous_window_ * faster_with_reader) may_add_ = false;
        added_last_window_ = false;
        previous_window_ = took;
        if (may_add_ && slow >= slow_in_window && readers_.size() < most_readers) {
            start_readers(1);
            added_last_window_ = true;
        }
    }

    // Fetches a file, counting it when it waited long (for a disk).
    void timed_fetch(const std::string& path, Listed listed, Slot& slot) {
        const auto start = std::chrono::steady_clock::now();
        fetch(path, listed, slot);
        if (std::chrono::steady_clock::now() - start >= slow_fetch) slow_fetches_.fetch_add(1, std::memory_order_relaxed);
    }

    // Slots neither claimed nor waiting to be taken; under the mutex.
    std::size_t free_to_claim() const { return taken_ + slots_.size() - claimed_; }

    // Marks file `i` fetched, under the mutex; true when the caller waits for it.
    bool mark_fetched(std::size_t i) {
        Slot& slot = slots_[i % slots_.size()];
        slot.done = true;
        held_ += slot.bytes.text().size();
        return waiting_for_ == i;
    }

    void read_ahead() {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ++idle_readers_;
                room_.wait(lock, [&] {
                    return stopping_ || claimed_ == paths_.size() || (free_to_claim() > 0 && held_ < bytes_ahead);
                });
                --idle_readers_;
                if (stopping_ || claimed_ == paths_.size()) return;
                i = claimed_++;
            }
            timed_fetch(paths_[i], listed_[i], slots_[i % slots_.size()]);
            bool wake = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                wake = mark_fetched(i);
            }
            if (wake) ready_.notify_one();
        }
    }

    const std::vector<std::string>& paths_;
    const std::vector<Listed> listed_;
    std::vector<Slot> slots_;
    static constexpr std::size_t none = ~std::size_t{0};
    std::mutex mutex_;
    // Signalled only when someone waits.
    std::condition_variable ready_;  // the caller waits for file waiting_for_
    std::condition_variable room_;   // idle readers wait for room ahead
    std::size_t waiting_for_ = none;
    unsigned idle_readers_ = 0;
    std::size_t claimed_ = 0;  // files given to a reader (or taken by the caller itself)
    std::size_t taken_ = 0;    // files the caller is done with
    std::size_t held_ = 0;     // bytes fetched and not yet taken
    bool stopping_ = false;
    // The caller's alone: whether readers may still be added, and the windows' times.
    bool may_add_ = true;
    bool added_last_window_ = false;
    std::chrono::steady_clock::time_point window_start_;
    std::chrono::steady_clock::duration previous_window_{};
    std::atomic<unsigned> slow_fetches_{0};
    std::vector<std::thread> readers_;
};

}  // namespace

void fetch_in_order(const std::vector<std::string>& paths,
                    const std::function<void(std::size_t, Fetched, std::string_view)>& use) {
    if (paths.empty()) return;
    // A folder that many of the files are in is read once: its missing files then cost nothing.
    Fetcher fetcher(paths, list_folders_of(paths));
    // One file gains nothing from a thread.
    if (paths.size() > 1) fetcher.start_readers(first_readers);
    fetcher.take_all(use);
}
