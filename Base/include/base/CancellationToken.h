#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace base {

// Cooperative cancellation shared between a task and whoever may cancel it. Copies share state.
// Safe from any thread.
class CancellationToken {
public:
    using CallbackId = std::uint64_t;

    CancellationToken();

    // Cancels once; callbacks registered until then run on the cancelling thread.
    void cancel() const;
    bool isCancelled() const;
    // Throws base::CancellationError once cancelled.
    void checkCancellation() const;

    // Runs `callback` when the token is cancelled, at once (on the calling thread) when it already
    // is. The id removes a callback that has not run yet.
    CallbackId onCancel(std::function<void()> callback) const;
    void removeCancelCallback(CallbackId id) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace base
