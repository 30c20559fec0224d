#pragma once

#include <platform/Clock.h>
#include <platform/SerialQueue.h>
#include <platform/Work.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace platform {

// A scheduled piece of work; cancel() before it runs and it never runs. Copies share the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<std::function<void()>> cancel) : cancel_(std::move(cancel)) {}
    void cancel() const;

private:
    std::shared_ptr<std::function<void()>> cancel_;
};

// All time of the system goes through here: QTimer in the program, a manual clock in tests
// (platform::testing::ManualScheduler).
class Scheduler : public Clock {
public:
    // Runs `work` once, `delay` from now, on the main thread, or on `queue` when given. Work
    // for a queue that is gone by then is dropped.
    virtual TimerHandle after(Duration delay, Work work, QueueHandle queue = {}) = 0;

    // Resumes the calling coroutine after `delay` on the thread it was scheduled from (the main
    // thread or `queue`). Throws base::CancellationError when the token is cancelled before or
    // while sleeping; a cancelled sleep resumes at once.
    QCoro::Task<void> sleep(Duration delay, base::CancellationToken token = {}, QueueHandle queue = {});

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
    TimerHandle after(Duration delay, Work work, QueueHandle queue = {}) override;
};

// Queues `work` to the main thread's event loop.
void postToMainThread(Work work);
bool isMainThread();

}  // namespace platform
