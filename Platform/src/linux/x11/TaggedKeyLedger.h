#pragma once

#include <platform/Clock.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace platform::linux_backend {

// An XTest event carries no user data, so the synthetic input notes each tagged key it posts
// here, and the listen-only key feed reads the tag back when the server reports the key. Entries
// are matched in post order and consumed; those older than a second are dropped, as no report
// comes that late. Process-wide; any thread. Times are platform::Scheduler::shared() uptimes.
class TaggedKeyLedger {
public:
    static constexpr double entryLifetime = 1.0;

    static TaggedKeyLedger& shared();

    void record(std::uint8_t keycode, bool pressed, std::uint32_t tag);
    // The tag of the oldest live entry for this key and direction, which is then gone; none for a
    // key nobody tagged.
    std::optional<std::uint32_t> take(std::uint8_t keycode, bool pressed);

private:
    struct Entry {
        std::uint8_t keycode;
        bool pressed;
        std::uint32_t tag;
        Duration time;
    };
    void dropExpired(Duration now);

    std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace platform::linux_backend
