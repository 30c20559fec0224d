/*
 * Confines the calling thread to the lowest-numbered core it may use and restores the earlier set
 * on destruction.
 */
#include <platform/testing/OneAllowedCore.h>

#include <stdexcept>

namespace platform::testing {

OneAllowedCore::OneAllowedCore() {
    CPU_ZERO(&before_);
    // Pid 0 means the calling thread; other threads already running keep their own sets.
    if (sched_getaffinity(0, sizeof before_, &before_) != 0) throw std::runtime_error("sched_getaffinity failed");
    int first = 0;
    while (!CPU_ISSET(first, &before_)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) throw std::runtime_error("sched_setaffinity failed");
}

OneAllowedCore::~OneAllowedCore() { sched_setaffinity(0, sizeof before_, &before_); }

}  // namespace platform::testing
