#pragma once

#include <platform/Clock.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {
class Scheduler;
}

namespace platform::ui {

// Ticks whoever subscribed, 60 times a second, through platform::Scheduler::shared(), so a test's
// ManualScheduler drives the frames. Ticks run only while someone is subscribed. Main thread.
class FrameClock {
public:
    static constexpr Duration interval{1.0 / 60};
    using Frame = std::function<void(Duration uptime)>;
    // Unsubscribes when the last copy goes.
    using Subscription = std::shared_ptr<void>;

    static FrameClock& shared();

    [[nodiscard]] Subscription subscribe(Frame frame);
    Duration uptime() const;

private:
    void scheduleTick();
    void tick();

    std::map<std::uint64_t, std::shared_ptr<Frame>> frames_;
    std::uint64_t nextID_ = 0;
    // Held by the pending tick's work: it expires when the tick ran, or when its scheduler (a
    // test's) went away with the tick still pending.
    std::weak_ptr<const bool> pendingTick_;
    const Scheduler* tickingOn_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
