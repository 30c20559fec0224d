#include <sonatra/automation/process/ThreadSafeTextBuffer.h>

namespace sonatra {

void ThreadSafeTextBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::scoped_lock guard(lock_);
    storage_ += bytes;
}

std::string ThreadSafeTextBuffer::bytes() const {
    std::scoped_lock guard(lock_);
    return storage_;
}

}  // namespace sonatra
