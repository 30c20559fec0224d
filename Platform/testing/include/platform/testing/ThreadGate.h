#pragma once

#include <condition_variable>
#include <mutex>

namespace platform::testing {

// Where a thread of the code under test (a pool thread, a queue's thread) waits until the test
// lets it through, one pass at a time. A test that ends early, at a failed ASSERT or an
// exception, must not leave a thread waiting here: that thread would be missing from every later
// test of the process, and on a machine of one core the pool it belongs to would have none left.
// So the test holds an Opening for its scope, which opens the gate for good however it ends.
class ThreadGate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_ || passes_ > 0; });
        if (!open_) --passes_;
    }
    void pass(int count = 1) {
        {
            std::lock_guard lock(mutex_);
            passes_ += count;
        }
        changed_.notify_all();
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

    class [[nodiscard]] Opening {
    public:
        explicit Opening(ThreadGate& gate) : gate_(gate) {}
        ~Opening() { gate_.open(); }
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

    private:
        ThreadGate& gate_;
    };

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int passes_ = 0;
    bool open_ = false;
};

}  // namespace platform::testing
