#pragma once

#include <platform/Keychain.h>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

namespace detail {
struct KeychainThread;
}

// Keychain work away from the main thread. A Secret Service may have to ask the person before
// it answers (a keyring to create or to unlock), for as long as they take; that wait happens on
// this object's own thread, so the event loop, and a popup grab it may hold, never waits on it.
// Work runs one piece at a time in the order asked, so a save followed by a removal of the same
// item ends removed. The awaiting coroutine goes on on the main thread with the work's result or
// what it threw.
//
// Destruction never waits for the keychain: the work not begun yet is dropped, its awaiters
// failing with KeychainError, and the thread, which may be waiting on a prompt, is left to end
// once that answer comes, or with the process. Such late work touches nothing this object owned,
// and its awaiter goes on only while the main event loop still exists. Main thread.
class AsyncKeychain {
public:
    AsyncKeychain();
    ~AsyncKeychain();
    AsyncKeychain(const AsyncKeychain&) = delete;
    AsyncKeychain& operator=(const AsyncKeychain&) = delete;

    // Runs `work`, which calls Keychain::current() (directly or through a credential store), on
    // the keychain's thread. Throws KeychainError when the work was dropped.
    template <class T>
    QCoro::Task<T> run(std::function<T()> work) const;

    // Runs the event loop until every piece of work asked of any keychain so far has ended and its
    // awaiter gone on, so that a program ending does not lose a save still waiting on the person's
    // answer to a prompt; its windows go on painting meanwhile. At once when none is running.
    static void waitForWorkInFlight();

private:
    // Counts one piece of work from its asking to its awaiter going on. Main thread.
    struct InFlight {
        InFlight();
        ~InFlight();
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };

    // Moves the awaiting coroutine to the keychain's thread, or back to the main thread when
    // `thread` is null, once it has suspended; nothing of the awaiter is touched after the
    // hand-over, since the other thread may already be running the coroutine and ending its
    // frame, except `dropped` by whoever resumes it instead of running it.
    struct Move {
        std::shared_ptr<detail::KeychainThread> thread;
        bool dropped = false;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting);
        void await_resume() const {
            if (dropped) throw KeychainError(-1, "The keychain has stopped.");
        }
    };

    std::shared_ptr<detail::KeychainThread> thread_;
};

template <class T>
QCoro::Task<T> AsyncKeychain::run(std::function<T()> work) const {
    const InFlight counted;
    Move there{thread_};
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
    Move back{};
    co_await back;
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*result);
}

}  // namespace platform
