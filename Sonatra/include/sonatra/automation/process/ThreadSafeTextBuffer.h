#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace sonatra {

// Bytes appended from one thread and read from others; unbounded.
class ThreadSafeTextBuffer {
public:
    void append(std::string_view bytes);
    std::string bytes() const;

private:
    mutable std::mutex lock_;
    std::string storage_;
};

}  // namespace sonatra
