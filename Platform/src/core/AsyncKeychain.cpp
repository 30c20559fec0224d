#include <platform/AsyncKeychain.h>

#include <platform/MainThreadPost.h>

#include <QEventLoop>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace detail {

// The thread's queue, shared with the thread so that it outlives the AsyncKeychain.
struct KeychainThread {
    struct Waiting {
        std::coroutine_handle<> coroutine;
        bool* dropped;
    };

    std::mutex mutex;
    std::condition_variable woken;
    std::deque<Waiting> waiting;
    bool closed = false;

    void serve() {
        for (;;) {
            Waiting next;
            {
                std::unique_lock lock(mutex);
                woken.wait(lock, [this] { return closed || !waiting.empty(); });
                if (closed) return;
                next = waiting.front();
                waiting.pop_front();
            }
            next.coroutine.resume();  // the work, then the move back to the main thread
        }
    }

    bool post(Waiting work) {
        {
            std::lock_guard lock(mutex);
            if (closed) return false;
            waiting.push_back(work);
        }
        woken.notify_one();
        return true;
    }

    std::deque<Waiting> close() {
        std::deque<Waiting> dropped;
        {
            std::lock_guard lock(mutex);
            closed = true;
            dropped.swap(waiting);
        }
        woken.notify_one();
        return dropped;
    }
};

}  // namespace detail

namespace {

int workInFlight = 0;
QEventLoop* waitingForWork = nullptr;

}  // namespace

AsyncKeychain::InFlight::InFlight() { ++workInFlight; }

AsyncKeychain::InFlight::~InFlight() {
    if (--workInFlight == 0 && waitingForWork) waitingForWork->quit();
}

void AsyncKeychain::waitForWorkInFlight() {
    if (workInFlight == 0) return;
    QEventLoop loop;
    waitingForWork = &loop;
    loop.exec();
    waitingForWork = nullptr;
}

AsyncKeychain::AsyncKeychain() : thread_(std::make_shared<detail::KeychainThread>()) {
    std::thread([thread = thread_] { thread->serve(); }).detach();
}

AsyncKeychain::~AsyncKeychain() {
    for (const detail::KeychainThread::Waiting& dropped : thread_->close()) {
        *dropped.dropped = true;
        tryPostToMainThread([coroutine = dropped.coroutine] { coroutine.resume(); });
    }
}

void AsyncKeychain::Move::await_suspend(std::coroutine_handle<> awaiting) {
    if (!thread) {
        // With the loop gone the coroutine stays suspended, left to the process's exit.
        tryPostToMainThread([awaiting] { awaiting.resume(); });
        return;
    }
    if (thread->post({awaiting, &dropped})) return;
    dropped = true;
    awaiting.resume();
}

}  // namespace platform
