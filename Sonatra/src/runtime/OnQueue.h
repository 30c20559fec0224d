#pragma once

#include <platform/SerialQueue.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <type_traits>
#include <variant>

namespace sonatra {

// Hands `work` to `post`, which runs it on another thread, and resumes the caller on its own
// thread with its value, or throws what it threw (unchanged, not wrapped).
template <class Post, class Work>
QCoro::Task<std::invoke_result_t<Work>> onPosted(Post post, Work work) {
    using T = std::invoke_result_t<Work>;
    using Outcome = std::variant<std::conditional_t<std::is_void_v<T>, std::monostate, T>, std::exception_ptr>;
    QPromise<Outcome> promise;
    QFuture<Outcome> future = promise.future();
    promise.start();
    post([promise = std::move(promise), work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
                promise.addResult(Outcome(std::monostate{}));
            } else {
                promise.addResult(Outcome(work()));
            }
        } catch (...) {
            promise.addResult(Outcome(std::current_exception()));
        }
        promise.finish();
    });
    auto outcome = co_await future;
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
    if constexpr (!std::is_void_v<T>) co_return std::get<0>(std::move(outcome));
}

// Runs `work` on `queue`; see onPosted.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> onQueue(platform::SerialQueue& queue, Work work) {
    return onPosted([&queue](auto job) { queue.post(std::move(job)); }, std::move(work));
}

}  // namespace sonatra
