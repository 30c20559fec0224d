/*
 * Lets threads wait until one awaited stream is announced or given up; the state changes under
 * mutex_, and numbered waits keep a late giveUp() from ending a newer one.
 */
#include "linux/wayland/StreamAnnouncement.h"

namespace platform::linux_backend {

std::uint64_t StreamAnnouncement::expect(const QString& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    state_ = State::waiting;
    return ++expectation_;
}

void StreamAnnouncement::forget() {
    {
        std::lock_guard lock(mutex_);
        path_.clear();
        state_ = State::givenUp;
        ++expectation_;
    }
    changed_.notify_all();
}

void StreamAnnouncement::announced(const QString& path) {
    {
        std::lock_guard lock(mutex_);
        if (path_.isEmpty() || path != path_) return;
        state_ = State::announced;
    }
    changed_.notify_all();
}

void StreamAnnouncement::giveUp(std::uint64_t expectation) {
    {
        std::lock_guard lock(mutex_);
        // After expect() returned 1 and then 2, giveUp(1) is ignored; a stream already announced
        // stays announced.
        if (expectation != expectation_ || state_ != State::waiting) return;
        state_ = State::givenUp;
    }
    changed_.notify_all();
}

bool StreamAnnouncement::wait() {
    std::unique_lock lock(mutex_);
    // The state is checked before sleeping, so a wait() before the first expect() returns false at
    // once.
    changed_.wait(lock, [this] { return state_ != State::waiting; });
    return state_ == State::announced;
}

}  // namespace platform::linux_backend
