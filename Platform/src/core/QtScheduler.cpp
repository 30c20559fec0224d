/*
 * Implements the scheduler on Qt's event loops and the system clocks. after() wraps the work so
 * that it checks a shared cancel flag, then starts a single-shot timer on the thread that is to
 * run it, and returns a handle that sets the flag.
 */
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace platform {

base::Date QtScheduler::now() const {
    using namespace std::chrono;
    const auto sinceUnixEpoch = duration<double>(system_clock::now().time_since_epoch());
    return base::Date::fromUnixSeconds(sinceUnixEpoch.count());
}

// Comes from the steady clock, so changes to the system time that move now() leave it alone.
Duration QtScheduler::uptime() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

TimerHandle QtScheduler::after(Duration delay, Work work, QueueHandle queue) {
    QObject* application = QCoreApplication::instance();
    if (!application) throw base::Error("Scheduler", 1, "There is no main event loop to schedule on.");

    // Round up so a timer never fires before its deadline; QTimer counts in whole milliseconds.
    const double milliseconds = std::ceil(std::max(0.0, delay.count()) * 1000.0);
    // A delay of 0.0012 seconds becomes 1.2 and rounds up to 2 milliseconds. Larger values stop at
    // the int maximum, because converting a double beyond it is undefined.
    const int interval = milliseconds >= static_cast<double>(std::numeric_limits<int>::max())
                             ? std::numeric_limits<int>::max()
                             : static_cast<int>(milliseconds);

    // Shared by the timer and the handle. Cancelling does not stop the timer; it still fires,
    // finds the flag set and skips the work.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    Work fire = [cancelled, work = std::move(work)]() mutable {
        if (!cancelled->load()) work();
    };
    if (!queue.isMainThread()) {
        queue.startTimer(interval, std::move(fire));
    } else if (application->thread() == QThread::currentThread()) {
        // A timer must be started on the thread whose event loop runs it.
        QTimer::singleShot(interval, Qt::PreciseTimer, application, std::move(fire));
    } else {
        // The delay starts counting only when the main loop takes up this call.
        QMetaObject::invokeMethod(
            application,
            [application, interval, fire = std::move(fire)]() mutable {
                QTimer::singleShot(interval, Qt::PreciseTimer, application, std::move(fire));
            },
            Qt::QueuedConnection);
    }
    return TimerHandle(std::make_shared<std::function<void()>>([cancelled] { cancelled->store(true); }));
}

}  // namespace platform
