#pragma once

#include <base/CancellationToken.h>
#include <base/Date.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class SerialQueue;

using Duration = std::chrono::duration<double>;  // seconds

// A scheduled piece of work; cancel() before it runs and it never runs. Copies share the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<std::function<void()>> cancel) : cancel_(std::move(cancel)) {}
    void cancel() const;

private:
    std::shared_ptr<std::function<void()>> cancel_;
};

// All time of the system goes through here: QTimer in the program, a manual clock in tests.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Wall clock.
    virtual base::Date now() const = 0;
    // Monotonic clock, seconds since an arbitrary start.
    virtual Duration uptime() const = 0;
    // Runs `work` once, `delay` from now, on the main thread, or on `queue` when given.
    virtual TimerHandle after(Duration delay, std::function<void()> work, SerialQueue* queue = nullptr) = 0;

    // Resumes the calling coroutine after `delay` on the thread it was scheduled from (the main
    // thread or `queue`). Throws base::CancellationError when the token is cancelled before or
    // while sleeping; a cancelled sleep resumes at once.
    QCoro::Task<void> sleep(Duration delay, base::CancellationToken token = {}, SerialQueue* queue = nullptr);

    // The process's scheduler: a QtScheduler unless a test installed another.
    static Scheduler& shared();
    // Installs `scheduler` as shared (null restores the QtScheduler); the caller keeps it alive.
    static void setShared(Scheduler* scheduler);

private:
    // Lets a sleep's cancellation, which may come after the scheduler is gone, find that out.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

// QTimer-backed scheduler of the running program.
class QtScheduler final : public Scheduler {
public:
    base::Date now() const override;
    Duration uptime() const override;
    TimerHandle after(Duration delay, std::function<void()> work, SerialQueue* queue = nullptr) override;
};

// A clock that moves only when told. Timers fire in deadline order (ties in scheduling order),
// with the clock set to each deadline as it fires; work for a queue is posted to that queue.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(base::Date start = base::Date{0});
    ~ManualScheduler() override;

    base::Date now() const override;
    Duration uptime() const override;
    TimerHandle after(Duration delay, std::function<void()> work, SerialQueue* queue = nullptr) override;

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

// Queues `work` to the main thread's event loop.
void postToMainThread(std::function<void()> work);
bool isMainThread();

}  // namespace platform
