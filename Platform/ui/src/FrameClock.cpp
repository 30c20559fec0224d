/*
 * Calls the subscribed callbacks once per interval through a chain of one-shot timers on the
 * shared Scheduler. Subscribing starts the chain, each tick schedules the next, and it ends once
 * no callback is left.
 */
#include <platform/ui/FrameClock.h>

#include <platform/Scheduler.h>

#include <vector>

namespace platform::ui {

FrameClock& FrameClock::shared() {
    static FrameClock clock;
    return clock;
}

FrameClock::Subscription FrameClock::subscribe(Frame frame) {
    const std::uint64_t id = nextID_++;
    frames_.emplace(id, std::make_shared<Frame>(std::move(frame)));
    scheduleTick();
    std::weak_ptr<bool> alive = alive_;
    // A shared_ptr to null still runs its deleter, so dropping the last copy unsubscribes; alive
    // covers a clock that is already gone.
    return std::shared_ptr<void>(nullptr, [this, id, alive](void*) {
        if (alive.lock()) frames_.erase(id);
    });
}

Duration FrameClock::uptime() const { return Scheduler::shared().uptime(); }

void FrameClock::scheduleTick() {
    Scheduler& scheduler = Scheduler::shared();
    // The ticket lives in the scheduled closure, so it also expires when a scheduler drops the
    // task unrun.
    if (frames_.empty() || (!pendingTick_.expired() && tickingOn_ == &scheduler)) return;
    auto ticket = std::make_shared<const bool>(true);
    pendingTick_ = ticket;
    tickingOn_ = &scheduler;
    std::weak_ptr<bool> alive = alive_;
    scheduler.after(interval, [this, alive, ticket]() mutable {
        if (!alive.lock()) return;
        // Released before tick, or scheduleTick would still see a pending tick and the chain would
        // end.
        ticket.reset();
        tick();
    });
}

void FrameClock::tick() {
    const Duration now = uptime();
    // Weak pointers let a callback change frames_ during the loop; one erased meanwhile is
    // skipped.
    std::vector<std::weak_ptr<Frame>> due;
    for (const auto& entry : frames_) due.push_back(entry.second);
    for (const auto& weak : due)
        if (auto frame = weak.lock()) (*frame)(now);
    scheduleTick();
}

}  // namespace platform::ui
