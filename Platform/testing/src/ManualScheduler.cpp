#include <platform/testing/ManualScheduler.h>

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::testing {

namespace {

struct PendingTimer {
    Work work;
    QueueHandle queue;
};

// Firing order: the deadline on the monotonic clock, then the scheduling order.
using TimerKey = std::pair<double, std::uint64_t>;

}  // namespace

// Shared with the timer handles, so cancelling after the scheduler is gone is harmless.
struct ManualScheduler::Impl {
    mutable std::mutex mutex;
    base::Date now;
    double uptime = 0;
    std::uint64_t nextSequence = 0;
    // Ordered for firing, with each timer's deadline by its sequence for cancelling: a test that
    // keeps thousands of timers pending (a repeating frame clock, timeouts re-armed per event)
    // schedules, cancels and fires each in logarithmic time.
    std::map<TimerKey, PendingTimer> timers;
    std::unordered_map<std::uint64_t, double> deadlines;

    void cancel(std::uint64_t sequence) {
        auto deadline = deadlines.find(sequence);
        if (deadline == deadlines.end()) return;
        timers.erase(TimerKey{deadline->second, sequence});
        deadlines.erase(deadline);
    }

    // Takes the earliest timer due at or before `limit`, moving both clocks to its deadline.
    std::optional<PendingTimer> takeDue(double limit) {
        std::lock_guard lock(mutex);
        auto earliest = timers.begin();
        if (earliest == timers.end() || earliest->first.first > limit) return std::nullopt;
        const auto [deadline, sequence] = earliest->first;
        PendingTimer timer = std::move(earliest->second);
        timers.erase(earliest);
        deadlines.erase(sequence);
        if (deadline > uptime) {
            now = now.addingSeconds(deadline - uptime);
            uptime = deadline;
        }
        return timer;
    }

    static void fire(PendingTimer& timer) {
        if (timer.queue.isMainThread() || timer.queue.isCurrent()) {
            timer.work();
            return;
        }
        // The promise is kept when the work has run, or broken when the queue drops it unrun.
        std::promise<void> finished;
        auto settled = finished.get_future();
        timer.queue.post([work = std::move(timer.work), finished = std::move(finished)]() mutable {
            work();
            finished.set_value();
        });
        settled.wait();
    }
};

ManualScheduler::ManualScheduler(base::Date start) : impl_(std::make_shared<Impl>()) { impl_->now = start; }

ManualScheduler::~ManualScheduler() = default;

base::Date ManualScheduler::now() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->now;
}

Duration ManualScheduler::uptime() const {
    std::lock_guard lock(impl_->mutex);
    return Duration{impl_->uptime};
}

TimerHandle ManualScheduler::after(Duration delay, Work work, QueueHandle queue) {
    std::lock_guard lock(impl_->mutex);
    const std::uint64_t sequence = impl_->nextSequence++;
    const double deadline = impl_->uptime + std::max(0.0, delay.count());
    impl_->timers.emplace(TimerKey{deadline, sequence}, PendingTimer{std::move(work), std::move(queue)});
    impl_->deadlines.emplace(sequence, deadline);
    std::weak_ptr<Impl> weakImpl = impl_;
    return TimerHandle(std::make_shared<std::function<void()>>([weakImpl, sequence] {
        auto impl = weakImpl.lock();
        if (!impl) return;
        std::lock_guard lock(impl->mutex);
        impl->cancel(sequence);
    }));
}

void ManualScheduler::advance(Duration interval) {
    double target;
    {
        std::lock_guard lock(impl_->mutex);
        target = impl_->uptime + std::max(0.0, interval.count());
    }
    while (auto timer = impl_->takeDue(target)) Impl::fire(*timer);
    std::lock_guard lock(impl_->mutex);
    if (target > impl_->uptime) {
        impl_->now = impl_->now.addingSeconds(target - impl_->uptime);
        impl_->uptime = target;
    }
}

void ManualScheduler::runDue() {
    while (true) {
        double limit;
        {
            std::lock_guard lock(impl_->mutex);
            limit = impl_->uptime;
        }
        auto timer = impl_->takeDue(limit);
        if (!timer) return;
        Impl::fire(*timer);
    }
}

void ManualScheduler::setNow(base::Date date) {
    std::lock_guard lock(impl_->mutex);
    impl_->now = date;
}

std::size_t ManualScheduler::pendingTimerCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->timers.size();
}

}  // namespace platform::testing
