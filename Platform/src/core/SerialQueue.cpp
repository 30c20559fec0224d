#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <future>
#include <stdexcept>

namespace platform {

struct SerialQueue::Impl {
    std::string name;
    QThread thread;
    QObject* context = nullptr;
};

SerialQueue::SerialQueue(std::string name) : impl_(std::make_unique<Impl>()) {
    // Qt runs no event loop on any thread before the application object exists; fail here
    // rather than leave posted work waiting forever.
    if (!QCoreApplication::instance())
        throw base::Error("SerialQueue", 1, "A serial queue needs the application object; create it first.");
    impl_->name = std::move(name);
    impl_->thread.setObjectName(QString::fromStdString(impl_->name));
    impl_->context = new QObject;
    impl_->context->moveToThread(&impl_->thread);
    impl_->thread.start();  // QThread::run() spins the thread's own event loop
}

SerialQueue::~SerialQueue() {
    // Quitting through the queue lets the work posted before it run first.
    QThread* thread = &impl_->thread;
    QMetaObject::invokeMethod(impl_->context, [thread] { thread->quit(); }, Qt::QueuedConnection);
    impl_->thread.wait();
    delete impl_->context;
}

void SerialQueue::post(std::function<void()> work) {
    QMetaObject::invokeMethod(impl_->context, std::move(work), Qt::QueuedConnection);
}

void SerialQueue::drain() {
    if (isCurrent()) throw std::logic_error("SerialQueue::drain() called from the queue itself");
    std::promise<void> done;
    auto finished = done.get_future();
    post([&done] { done.set_value(); });
    finished.wait();
}

bool SerialQueue::isCurrent() const { return QThread::currentThread() == &impl_->thread; }

const std::string& SerialQueue::name() const { return impl_->name; }

QObject* SerialQueue::context() const { return impl_->context; }

QThread* SerialQueue::thread() const { return &impl_->thread; }

}  // namespace platform
