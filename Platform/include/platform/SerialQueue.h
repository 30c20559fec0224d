#pragma once

#include <platform/Work.h>

#include <memory>
#include <string>

class QObject;
class QThread;

namespace platform {

class SerialQueue;

namespace detail {
struct QueueState;
}

// Where scheduled work runs: a serial queue, or the main thread when empty. It holds the
// queue's shared state, not the queue, so it may outlive the queue: work posted through it
// once the queue is being destroyed is dropped, never run on a dead queue.
class QueueHandle {
public:
    QueueHandle() = default;  // the main thread
    QueueHandle(const SerialQueue* queue);  // NOLINT: a queue converts to its handle (null: the main thread)

    bool isMainThread() const { return !state_; }
    // True on the queue's own thread.
    bool isCurrent() const;
    // Posts `work` to the queue; false when the queue is gone and the work was dropped.
    bool post(Work work) const;
    // Starts a single-shot timer of `milliseconds` on the queue's event loop; dropped with the queue.
    void startTimer(int milliseconds, Work work) const;

    friend bool operator==(const QueueHandle&, const QueueHandle&) = default;

private:
    friend class SerialQueue;
    explicit QueueHandle(std::shared_ptr<detail::QueueState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::QueueState> state_;
};

// A named thread with its own Qt event loop that runs posted work one piece at a time, in
// order. Qt objects (QProcess, Bluetooth objects, timers) can live on it through context().
// The thread starts at construction and is stopped and joined at destruction, after the work
// already posted; what is posted once destruction has begun is dropped. A queue destroyed after
// the application object stops at once: Qt runs no posted work without it. Qt runs event loops
// only once the application object exists, so the constructor throws base::Error without one
// (tests call platform::testing::ensureApplication()).
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(Work work);
    // Blocks until everything posted before the call has run. Not from the queue itself.
    void drain();
    bool isCurrent() const;
    QueueHandle handle() const;

    const std::string& name() const;
    QObject* context() const;  // lives on the queue's thread
    QThread* thread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
