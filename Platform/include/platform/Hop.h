#pragma once

#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <coroutine>

namespace platform {

// Awaited, moves the awaiting coroutine to `queue` (the main thread when empty) through the
// scheduler, as a sleep of no time would. A sleep's task resumed on another thread can be
// resumed there before its caller has suspended on it (QCoro's tasks are not synchronised): the
// caller then goes on on the wrong thread, or never. A hop hands over the awaiting coroutine
// itself, once it has suspended. On a queue that is gone by then, the coroutine stays suspended.
// Await it as a named local.
class Hop {
public:
    Hop(Scheduler& scheduler, QueueHandle queue) : scheduler_(scheduler), queue_(std::move(queue)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const noexcept {}

private:
    Scheduler& scheduler_;
    QueueHandle queue_;
};

}  // namespace platform
