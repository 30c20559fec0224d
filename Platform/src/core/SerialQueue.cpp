#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace detail {

// What a queue shares with its handles. `open` turns false when the queue's destruction begins;
// from then on nothing more reaches its event loop.
struct QueueState {
    std::mutex mutex;
    bool open = true;
    QObject* context = nullptr;
    QThread* thread = nullptr;

    bool post(Work work) {
        std::lock_guard lock(mutex);
        if (!open) return false;
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
        return true;
    }
};

}  // namespace detail

bool QueueHandle::isCurrent() const { return state_ && QThread::currentThread() == state_->thread; }

bool QueueHandle::post(Work work) const { return state_ && state_->post(std::move(work)); }

void QueueHandle::startTimer(int milliseconds, Work work) const {
    if (!state_) return;
    // A timer must be started on the thread whose event loop runs it; it dies with its context.
    auto state = state_;
    auto start = [state, milliseconds, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, state->context, std::move(work));
    };
    if (isCurrent())
        start();
    else
        state_->post(std::move(start));
}

QueueHandle::QueueHandle(const SerialQueue* queue) {
    if (queue) *this = queue->handle();
}

struct SerialQueue::Impl {
    std::string name;
    QThread thread;
    std::shared_ptr<detail::QueueState> state = std::make_shared<detail::QueueState>();
};

SerialQueue::SerialQueue(std::string name) : impl_(std::make_unique<Impl>()) {
    // Qt runs no event loop on any thread before the application object exists; fail here
    // rather than leave posted work waiting forever.
    if (!QCoreApplication::instance())
        throw base::Error("SerialQueue", 1, "A serial queue needs the application object; create it first.");
    impl_->name = std::move(name);
    impl_->thread.setObjectName(QString::fromStdString(impl_->name));
    impl_->state->context = new QObject;
    impl_->state->context->moveToThread(&impl_->thread);
    impl_->state->thread = &impl_->thread;
    impl_->thread.start();  // QThread::run() spins the thread's own event loop
}

SerialQueue::~SerialQueue() {
    QThread* thread = &impl_->thread;
    std::atomic_bool quitting{false};
    {
        std::lock_guard lock(impl_->state->mutex);
        impl_->state->open = false;
        // Quitting through the queue lets the work posted before it run first. Once the
        // application object is gone Qt delivers nothing posted, that quit included, so the loop
        // is stopped from here and what was still queued is dropped.
        if (QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                impl_->state->context,
                [thread, &quitting] {
                    thread->quit();
                    quitting.store(true, std::memory_order_release);
                },
                Qt::QueuedConnection);
        } else {
            thread->quit();
        }
    }
    impl_->thread.wait();
    // Qt's own wait is invisible to ThreadSanitizer; this handshake says in its terms that
    // everything the queue did happened before what follows.
    (void)quitting.load(std::memory_order_acquire);
    delete impl_->state->context;  // drops what was queued behind the quit, timers included
    impl_->state->context = nullptr;
}

void SerialQueue::post(Work work) { impl_->state->post(std::move(work)); }

void SerialQueue::drain() {
    if (isCurrent()) throw std::logic_error("SerialQueue::drain() called from the queue itself");
    std::promise<void> done;
    auto finished = done.get_future();
    post([&done] { done.set_value(); });
    finished.wait();
}

bool SerialQueue::isCurrent() const { return QThread::currentThread() == &impl_->thread; }

QueueHandle SerialQueue::handle() const { return QueueHandle(impl_->state); }

const std::string& SerialQueue::name() const { return impl_->name; }

QObject* SerialQueue::context() const { return impl_->state->context; }

QThread* SerialQueue::thread() const { return &impl_->thread; }

}  // namespace platform
