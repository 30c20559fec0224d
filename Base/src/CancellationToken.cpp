#include <base/CancellationToken.h>
#include <base/Error.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace base {

struct CancellationToken::State {
    std::atomic_bool cancelled{false};
    std::mutex mutex;
    CallbackId nextId = 1;
    std::map<CallbackId, std::function<void()>> callbacks;
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

void CancellationToken::cancel() const {
    std::map<CallbackId, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true)) return;
        callbacks.swap(state_->callbacks);
    }
    // Outside the lock: a callback may register or remove others.
    for (auto& [id, callback] : callbacks) callback();
}

bool CancellationToken::isCancelled() const { return state_->cancelled.load(); }

void CancellationToken::checkCancellation() const {
    if (isCancelled()) throw CancellationError();
}

CancellationToken::CallbackId CancellationToken::onCancel(std::function<void()> callback) const {
    CallbackId id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        if (!state_->cancelled.load()) {
            state_->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    return id;
}

void CancellationToken::removeCancelCallback(CallbackId id) const {
    std::lock_guard lock(state_->mutex);
    state_->callbacks.erase(id);
}

}  // namespace base
