#pragma once

#include <sched.h>

namespace platform::testing {

// For the scope, the calling thread may run on the first core it was allowed, alone; its affinity
// is put back after it. Threads it starts meanwhile inherit the one core.
class OneAllowedCore {
public:
    OneAllowedCore();
    ~OneAllowedCore();
    OneAllowedCore(const OneAllowedCore&) = delete;
    OneAllowedCore& operator=(const OneAllowedCore&) = delete;

    // The cores allowed before the scope.
    const cpu_set_t& before() const { return before_; }

private:
    cpu_set_t before_;
};

}  // namespace platform::testing
