#include "latched_keys.h"

namespace latched_keys {

namespace {

constexpr std::uint64_t down_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t released_bit = std::uint64_t{1} << 62;

// Signed distance from `from` to `to`: a clock that wraps still orders times weeks apart.
std::int32_t elapsed(Millis from, Millis to) { return static_cast<std::int32_t>(to - from); }

}  // namespace

void KeyEvents::press(unsigned key) {
    if (key >= key_count) return;
    keys_[key].fetch_or(down_bit, std::memory_order_release);
}

void KeyEvents::release(unsigned key, Millis now) {
    if (key >= key_count) return;
    if (!this->key(key).down) return;
    keys_[key].store(released_bit | now, std::memory_order_release);
}

KeyEvents::Key KeyEvents::key(unsigned key) const {
    if (key >= key_count) return {false, false, 0};
    const std::uint64_t word = keys_[key].load(std::memory_order_acquire);
    return {(word & down_bit) != 0, (word & released_bit) != 0, static_cast<Millis>(word)};
}

bool Poller::down(const KeyEvents& events, unsigned key, Millis now) {
    if (key >= key_count) return false;
    if (!polled_ || elapsed(poll_start_, now) >= static_cast<std::int32_t>(same_poll_ms)) {
        // Before its first poll a poller has missed nothing older than the latch's life.
        previous_poll_ = polled_ ? poll_start_ : now - latch_life_ms;
        poll_start_ = now;
        polled_ = true;
    }
    const KeyEvents::Key k = events.key(key);
    if (k.down) return true;
    // A release stamped after `now` was taken comes out negative: it is fresh, not old.
    return k.ever_released && elapsed(previous_poll_, k.released) >= 0 &&
           elapsed(k.released, now) <= static_cast<std::int32_t>(latch_life_ms);
}

}  // namespace latched_keys
