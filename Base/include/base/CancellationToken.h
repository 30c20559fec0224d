#pragma once

#include <atomic>
#include <memory>

namespace base {

// Cooperative cancellation shared between a task and whoever may cancel it. Copies share state.
class CancellationToken {
public:
    CancellationToken() : state_(std::make_shared<std::atomic_bool>(false)) {}

    void cancel() const { state_->store(true); }
    bool isCancelled() const { return state_->load(); }
    // Throws base::CancellationError once cancelled.
    void checkCancellation() const;

private:
    std::shared_ptr<std::atomic_bool> state_;
};

}  // namespace base
