#include <platform/AsyncKeychain.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Whether the main event loop can still take work, for keychain work that ends after its owner
// has gone, possibly while the application object is being destroyed. The application's post
// routines run at the start of its destruction; from then on nothing is posted to it.
struct MainLoop {
    std::mutex mutex;
    const QCoreApplication* watched = nullptr;
    bool gone = false;

    static MainLoop& shared() {
        static auto* loop = new MainLoop;  // outlives every thread that may still ask, at exit too
        return *loop;
    }

    void watch() {
        std::lock_guard lock(mutex);
        const QCoreApplication* application = QCoreApplication::instance();
        if (!application || watched == application) return;
        watched = application;
        gone = false;
        qAddPostRoutine([] {
            MainLoop& loop = shared();
            std::lock_guard lock(loop.mutex);
            loop.gone = true;
        });
    }

    // False when the loop is gone; the work is then dropped.
    bool post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        QCoreApplication* application = QCoreApplication::instance();
        if (gone || !application || application != watched) return false;
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
        return true;
    }
};

}  // namespace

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

AsyncKeychain::AsyncKeychain() : thread_(std::make_shared<detail::KeychainThread>()) {
    MainLoop::shared().watch();
    std::thread([thread = thread_] { thread->serve(); }).detach();
}

AsyncKeychain::~AsyncKeychain() {
    for (const detail::KeychainThread::Waiting& dropped : thread_->close()) {
        *dropped.dropped = true;
        MainLoop::shared().post([coroutine = dropped.coroutine] { coroutine.resume(); });
    }
}

void AsyncKeychain::Move::await_suspend(std::coroutine_handle<> awaiting) {
    if (!thread) {
        // With the loop gone the coroutine stays suspended, left to the process's exit.
        MainLoop::shared().post([awaiting] { awaiting.resume(); });
        return;
    }
    if (thread->post({awaiting, &dropped})) return;
    dropped = true;
    awaiting.resume();
}

}  // namespace platform
