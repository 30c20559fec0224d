#include <platform/Scheduler.h>
#include <platform/MainThreadPost.h>
#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <coroutine>
#include <mutex>

namespace platform {

void TimerHandle::cancel() const {
    if (cancel_ && *cancel_) (*cancel_)();
}

namespace {

std::atomic<Scheduler*> installedScheduler{nullptr};

// The application taking work from other threads: set as each application is made and cleared
// when its destruction begins (its post routines run first), so that work posted late is dropped
// instead of reaching an application half destroyed or gone. Never destroyed: threads may still
// post while the process exits.
struct MainLoopGate {
    std::mutex mutex;
    QCoreApplication* open = nullptr;
    bool opened = false;  // an application was made; without one, posting is a caller's mistake
};

MainLoopGate& mainLoopGate() {
    static auto* gate = new MainLoopGate;
    return *gate;
}

void openMainLoop() {
    MainLoopGate& gate = mainLoopGate();
    std::lock_guard lock(gate.mutex);
    gate.open = QCoreApplication::instance();
    gate.opened = true;
    qAddPostRoutine([] {
        MainLoopGate& gate = mainLoopGate();
        std::lock_guard lock(gate.mutex);
        gate.open = nullptr;
    });
}

Q_COREAPP_STARTUP_FUNCTION(openMainLoop)

enum class Posting { queued, noApplication, ending };

Posting postIfOpen(Work& work) {
    MainLoopGate& gate = mainLoopGate();
    std::lock_guard lock(gate.mutex);
    if (!gate.open) return gate.opened ? Posting::ending : Posting::noApplication;
    QMetaObject::invokeMethod(gate.open, std::move(work), Qt::QueuedConnection);
    return Posting::queued;
}

// Never destroyed: threads of process-wide queues may still set timers while the process exits.
Scheduler& defaultScheduler() {
    static auto* scheduler = new QtScheduler;
    return *scheduler;
}

// Suspends a coroutine until its timer fires or its token is cancelled, whichever comes first.
// Both paths resume on the scheduler's thread for the queue; the first one to run wins and the
// other finds the sleep already over.
class SleepAwaiter {
public:
    SleepAwaiter(Scheduler& scheduler, std::weak_ptr<const bool> schedulerLifetime, Duration delay,
                 base::CancellationToken token, QueueHandle queue)
        : scheduler_(scheduler), schedulerLifetime_(std::move(schedulerLifetime)), delay_(delay),
          token_(std::move(token)), queue_(queue), state_(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle) {
        auto state = state_;
        state->handle = handle;
        Scheduler* scheduler = &scheduler_;
        QueueHandle queue = queue_;
        auto timer = scheduler_.after(
            delay_,
            [state] {
                if (state->finished.exchange(true)) return;
                state->handle.resume();
            },
            queue);
        {
            std::lock_guard lock(state->mutex);
            state->timer = timer;
        }
        state->cancelCallback = token_.onCancel([state, scheduler, lifetime = schedulerLifetime_, queue] {
            // A scheduler that is gone runs nothing more: the sleep stays suspended, as its timer would.
            auto alive = lifetime.lock();
            if (!alive) return;
            scheduler->after(
                Duration{0},
                [state] {
                    if (state->finished.exchange(true)) return;
                    state->cancelled = true;
                    {
                        std::lock_guard lock(state->mutex);
                        state->timer.cancel();
                    }
                    state->handle.resume();
                },
                queue);
        });
    }

    // A cancellation whose resumption was still on its way when the timer's came first counts:
    // the sleep was cancelled while it lasted.
    void await_resume() {
        token_.removeCancelCallback(state_->cancelCallback);
        if (state_->cancelled || token_.isCancelled()) throw base::CancellationError();
    }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::atomic_bool finished{false};
        bool cancelled = false;
        std::mutex mutex;
        TimerHandle timer;
        std::atomic<base::CancellationToken::CallbackId> cancelCallback{0};
    };

    Scheduler& scheduler_;
    std::weak_ptr<const bool> schedulerLifetime_;
    Duration delay_;
    base::CancellationToken token_;
    QueueHandle queue_;
    std::shared_ptr<State> state_;
};

}  // namespace

QCoro::Task<void> Scheduler::sleep(Duration delay, base::CancellationToken token, QueueHandle queue) {
    token.checkCancellation();
    SleepAwaiter sleeping(*this, lifetime_, delay, token, queue);
    co_await sleeping;
}

Scheduler& Scheduler::shared() {
    if (Scheduler* scheduler = installedScheduler.load()) return *scheduler;
    return defaultScheduler();
}

void Scheduler::setShared(Scheduler* scheduler) { installedScheduler.store(scheduler); }

const Clock& Clock::shared() { return Scheduler::shared(); }

void postToMainThread(Work work) {
    if (postIfOpen(work) == Posting::noApplication)
        throw base::Error("Scheduler", 1, "There is no main event loop to post to.");
}

bool tryPostToMainThread(Work work) { return postIfOpen(work) == Posting::queued; }

bool isMainThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace platform
