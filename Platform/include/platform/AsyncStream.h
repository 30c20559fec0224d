#pragma once

#include <base/CancellationToken.h>
#include <base/Error.h>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// A stream of values with one consumer. The producer end (Continuation) yields values and
// finishes, with or without an error, from any thread; the consumer awaits `next`, which resumes
// on the consumer's own thread (it needs that thread's event loop). The buffer is unbounded, or
// keeps only the newest value. An onTermination action runs once: when the stream finishes or
// when the consumer end is destroyed, whichever comes first.
template <class T>
class AsyncStream {
public:
    enum class Buffering { unbounded, newestOnly };

private:
    struct State {
        explicit State(Buffering buffering) : buffering(buffering) {}

        // Takes what the waiting consumer must be woken with, to be finished outside the lock.
        std::optional<QPromise<void>> takeWaiter() {
            std::optional<QPromise<void>> taken;
            std::swap(taken, waiter);
            return taken;
        }
        void wake() {
            std::unique_lock lock(mutex);
            auto waiting = takeWaiter();
            lock.unlock();
            if (waiting) waiting->finish();
        }
        // Ends the stream; only the first call counts.
        void terminate(std::exception_ptr failure, bool consumerGone) {
            std::unique_lock lock(mutex);
            if (consumerGone) this->consumerGone = true;
            if (finished && !consumerGone) return;
            bool alreadyFinished = finished;
            finished = true;
            if (!alreadyFinished) error = std::move(failure);
            auto action = std::exchange(onTermination, nullptr);
            auto waiting = takeWaiter();
            lock.unlock();
            if (waiting) waiting->finish();
            if (action) action();
        }

        const Buffering buffering;
        std::mutex mutex;
        std::deque<T> buffer;
        bool finished = false;
        bool consumerGone = false;
        std::exception_ptr error;
        std::optional<QPromise<void>> waiter;
        std::function<void()> onTermination;
    };

public:
    // The producer end; copies share the stream.
    class Continuation {
    public:
        // Dropped once the stream has finished or its consumer is gone.
        void yield(T value) const {
            std::unique_lock lock(state_->mutex);
            if (state_->finished) return;
            if (state_->buffering == Buffering::newestOnly) state_->buffer.clear();
            state_->buffer.push_back(std::move(value));
            auto waiting = state_->takeWaiter();
            lock.unlock();
            if (waiting) waiting->finish();
        }
        void finish() const { state_->terminate(nullptr, false); }
        void finish(std::exception_ptr error) const { state_->terminate(std::move(error), false); }

        // Runs at once when the stream has already terminated.
        void setOnTermination(std::function<void()> action) const {
            std::unique_lock lock(state_->mutex);
            if (!state_->finished) {
                state_->onTermination = std::move(action);
                return;
            }
            lock.unlock();
            if (action) action();
        }

    private:
        friend class AsyncStream;
        explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    static std::pair<AsyncStream, Continuation> make(Buffering buffering = Buffering::unbounded) {
        auto state = std::make_shared<State>(buffering);
        return {AsyncStream(state), Continuation(state)};
    }

    AsyncStream(AsyncStream&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    AsyncStream& operator=(AsyncStream&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::exchange(other.state_, nullptr);
        }
        return *this;
    }
    AsyncStream(const AsyncStream&) = delete;
    AsyncStream& operator=(const AsyncStream&) = delete;
    ~AsyncStream() { release(); }

    // The next value; nothing once the stream has ended; the stream's error, once, when it ended
    // with one. Throws base::CancellationError when the token is cancelled while waiting.
    QCoro::Task<std::optional<T>> next(base::CancellationToken token = {}) {
        auto state = state_;
        for (;;) {
            token.checkCancellation();
            QFuture<void> ready;
            {
                std::lock_guard lock(state->mutex);
                if (!state->buffer.empty()) {
                    std::optional<T> value(std::move(state->buffer.front()));
                    state->buffer.pop_front();
                    co_return value;
                }
                if (state->finished) {
                    if (state->error) std::rethrow_exception(std::exchange(state->error, nullptr));
                    co_return std::nullopt;
                }
                QPromise<void> promise;
                promise.start();
                ready = promise.future();
                state->waiter = std::move(promise);
            }
            auto callback = token.onCancel([weak = std::weak_ptr<State>(state)] {
                if (auto alive = weak.lock()) alive->wake();
            });
            co_await ready;
            token.removeCancelCallback(callback);
        }
    }

private:
    explicit AsyncStream(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void release() {
        if (state_) state_->terminate(nullptr, true);
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform
