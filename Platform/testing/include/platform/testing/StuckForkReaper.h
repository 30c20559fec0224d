#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::testing {

// Ends the forked children of a peer that wait on a lock before they run their program: a child
// forked while another of the peer's threads held a lock inherits it held, and nothing in the
// child will ever release it. GNOME Shell forks so for its input method, running a script in the
// child first; its parent waits for the child's program to start, so the whole desktop stops.
// Ended, such a child reads to its parent as a program that started and ended at once.
// A child counts as stuck when it still runs the parent's executable and has waited on a futex
// for `patience` on end. Owns a thread that looks every quarter second until it is destroyed.
class StuckForkReaper {
public:
    explicit StuckForkReaper(pid_t parent, std::chrono::milliseconds patience = std::chrono::seconds(3));
    ~StuckForkReaper();
    StuckForkReaper(const StuckForkReaper&) = delete;
    StuckForkReaper& operator=(const StuckForkReaper&) = delete;

private:
    void watch();

    const pid_t parent_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::testing
