#pragma once

#include <memory>

namespace base {

// Tells work that may come due after its owner has gone (a posted step, a callback, a coroutine
// resuming from a wait) whether the owner is still there. Taken from the owner's
// base::LivenessToken; copies watch the same token; a default-constructed watch watches none and
// answers gone. Safe from any thread.
class LivenessWatch {
public:
    LivenessWatch() = default;

    bool alive() const { return !token_.expired(); }
    explicit operator bool() const { return alive(); }

private:
    friend class LivenessToken;
    explicit LivenessWatch(std::weak_ptr<const bool> token) : token_(std::move(token)) {}

    std::weak_ptr<const bool> token_;
};

}  // namespace base
