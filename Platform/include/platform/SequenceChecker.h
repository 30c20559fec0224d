#pragma once

#include <atomic>
#include <thread>

namespace platform {

// Checks that an object that is not thread-safe is used on one thread only: the thread that
// made the checker, or after detach() the next one to check. A call from another thread is a
// programming error; it is reported and the process stops, in every build.
class SequenceChecker {
public:
    SequenceChecker();

    // `what` names the object in the report ("the history store").
    void check(const char* what) const;
    // The object moves to another thread; the next check binds it there.
    void detach();

private:
    mutable std::atomic<std::thread::id> owner_;
};

}  // namespace platform
