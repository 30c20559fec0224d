#pragma once

#include <platform/Keychain.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace platform {

// Keychain work away from the main thread. A Secret Service may have to ask the person before
// it answers (a keyring to create or to unlock), for as long as they take; that wait happens on
// this object's own thread, so the event loop, and a popup grab it may hold, never waits on it.
// Work runs one piece at a time in the order asked, so a save followed by a removal of the same
// item ends removed. The awaiting coroutine goes on on the main thread with the work's result or
// what it threw. The thread ends at destruction, after the work already asked for. Main thread.
class AsyncKeychain {
public:
    AsyncKeychain() : queue_("com.mirelune.keychain") {}

    // Runs `work`, which calls Keychain::current() (directly or through a credential store), on
    // the keychain's thread. Throws KeychainError when the keychain's thread is gone.
    template <class T>
    QCoro::Task<T> run(std::function<T()> work) const;

private:
    // Moves the awaiting coroutine to `queue` (the main thread when empty), once it has
    // suspended; nothing of the awaiter is touched after the hand-over, since the other thread
    // may already be running the coroutine and ending its frame.
    struct Move {
        QueueHandle queue;
        bool dropped = false;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting) {
            const QueueHandle target = queue;
            if (target.isMainThread()) {
                postToMainThread([awaiting] { awaiting.resume(); });
                return;
            }
            if (target.post([awaiting] { awaiting.resume(); })) return;
            dropped = true;
            awaiting.resume();
        }
        void await_resume() const {
            if (dropped) throw KeychainError(-1, "The keychain has stopped.");
        }
    };

    SerialQueue queue_;
};

template <class T>
QCoro::Task<T> AsyncKeychain::run(std::function<T()> work) const {
    Move there{queue_.handle()};
    co_await there;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            result = true;
        } else {
            result = work();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    Move back{{}};
    co_await back;
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*result);
}

}  // namespace platform
