#pragma once

#include <base/LivenessWatch.h>

#include <memory>

namespace base {

// Held by its owner as a member, it lives and dies with it and hands out the watches that work
// outliving the owner checks. Neither copied nor moved, so no watch answers alive for an owner
// other than the one it was taken from.
class LivenessToken {
public:
    LivenessToken() = default;
    LivenessToken(const LivenessToken&) = delete;
    LivenessToken& operator=(const LivenessToken&) = delete;

    LivenessWatch watch() const { return LivenessWatch(token_); }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

}  // namespace base
