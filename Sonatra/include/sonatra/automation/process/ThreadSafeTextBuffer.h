#pragma once

#include <sonatra/automation/process/BoundedOutputText.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

namespace sonatra {

// Bytes appended from one thread and read from others, kept as a run's output is (its head and
// its tail, BoundedOutputText). The writer may mark the end, so that a reader can wait for all of
// the bytes.
class ThreadSafeTextBuffer {
public:
    void append(std::string_view bytes);
    std::string bytes() const;
    // Nothing more will be appended.
    void finish();
    // Returns once finish() was called.
    void waitUntilFinished() const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable finished_;
    BoundedOutputText storage_;
    bool isFinished_ = false;
};

}  // namespace sonatra
