#include <sonatra/automation/process/ThreadSafeTextBuffer.h>

namespace sonatra {

void ThreadSafeTextBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::scoped_lock guard(lock_);
    storage_.append(bytes);
}

std::string ThreadSafeTextBuffer::bytes() const {
    std::scoped_lock guard(lock_);
    return storage_.text();
}

void ThreadSafeTextBuffer::finish() {
    {
        std::scoped_lock guard(lock_);
        isFinished_ = true;
    }
    finished_.notify_all();
}

void ThreadSafeTextBuffer::waitUntilFinished() const {
    std::unique_lock guard(lock_);
    finished_.wait(guard, [this] { return isFinished_; });
}

}  // namespace sonatra
