#pragma once

#include <mutex>

namespace mirelunefeature {

// The two dashboard values that code off the main thread reads: whether the on-screen keyboard
// shows and whether the select button must stop acting as a mouse button. Each has its own lock,
// held for one read or one write, never both at once, so a reader never waits on a caller.
class DashboardMirrors {
public:
    bool isTappelinActive() const {
        std::lock_guard lock(keyboardLock_);
        return isTappelinActive_;
    }
    // Whether the value changed.
    bool setTappelinActive(bool active) {
        std::lock_guard lock(keyboardLock_);
        if (isTappelinActive_ == active) return false;
        isTappelinActive_ = active;
        return true;
    }
    bool isSelectMouseRoutingSuppressed() const {
        std::lock_guard lock(selectMouseRoutingLock_);
        return isSelectMouseRoutingSuppressed_;
    }
    void setSelectMouseRoutingSuppressed(bool suppressed) {
        std::lock_guard lock(selectMouseRoutingLock_);
        isSelectMouseRoutingSuppressed_ = suppressed;
    }

private:
    mutable std::mutex keyboardLock_;
    bool isTappelinActive_ = false;
    mutable std::mutex selectMouseRoutingLock_;
    bool isSelectMouseRoutingSuppressed_ = false;
};

}  // namespace mirelunefeature
