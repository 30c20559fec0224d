#pragma once

#include <platform/Scheduler.h>

#include <memory>

namespace platform::testing {

// A clock that moves only when told. Timers fire in deadline order (ties in scheduling order),
// with the clock set to each deadline as it fires. Work for a queue runs on that queue, and the
// firing waits until it has run (or was dropped with its queue), so a test sees its effects
// as soon as advance() returns.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(base::Date start = base::Date{0});
    ~ManualScheduler() override;

    base::Date now() const override;
    Duration uptime() const override;
    TimerHandle after(Duration delay, Work work, QueueHandle queue = {}) override;

    // Moves both clocks forward, firing every timer due on the way, including timers that
    // firing work schedules inside the interval.
    void advance(Duration interval);
    // Fires the timers due now (delay 0) without moving the clock.
    void runDue();
    // Sets the wall clock without touching the monotonic one or firing timers.
    void setNow(base::Date date);
    std::size_t pendingTimerCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared with timer handles that may outlive the scheduler
};

// Installs `scheduler` as the shared one for the scope.
class ScopedSharedScheduler {
public:
    explicit ScopedSharedScheduler(Scheduler& scheduler) { Scheduler::setShared(&scheduler); }
    ~ScopedSharedScheduler() { Scheduler::setShared(nullptr); }
    ScopedSharedScheduler(const ScopedSharedScheduler&) = delete;
    ScopedSharedScheduler& operator=(const ScopedSharedScheduler&) = delete;
};

}  // namespace platform::testing
