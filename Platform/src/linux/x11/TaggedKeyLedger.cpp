#include "linux/x11/TaggedKeyLedger.h"

#include <platform/Scheduler.h>

#include <algorithm>

namespace platform::linux_backend {

TaggedKeyLedger& TaggedKeyLedger::shared() {
    static TaggedKeyLedger ledger;
    return ledger;
}

void TaggedKeyLedger::record(std::uint8_t keycode, bool pressed, std::uint32_t tag) {
    const Duration now = Scheduler::shared().uptime();
    std::lock_guard lock(mutex_);
    dropExpired(now);
    entries_.push_back({keycode, pressed, tag, now});
}

std::optional<std::uint32_t> TaggedKeyLedger::take(std::uint8_t keycode, bool pressed) {
    const Duration now = Scheduler::shared().uptime();
    std::lock_guard lock(mutex_);
    dropExpired(now);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.keycode == keycode && entry.pressed == pressed; });
    if (found == entries_.end()) return std::nullopt;
    const std::uint32_t tag = found->tag;
    entries_.erase(found);
    return tag;
}

void TaggedKeyLedger::dropExpired(Duration now) {
    while (!entries_.empty() && (now - entries_.front().time).count() > entryLifetime) entries_.pop_front();
}

}  // namespace platform::linux_backend
