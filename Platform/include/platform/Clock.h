#pragma once

#include <base/Date.h>

#include <chrono>

namespace platform {

using Duration = std::chrono::duration<double>;  // seconds

// The system's clocks. Every scheduler is one; code that only reads the time takes this.
class Clock {
public:
    virtual ~Clock() = default;

    // Wall clock.
    virtual base::Date now() const = 0;
    // Monotonic clock, seconds since an arbitrary start.
    virtual Duration uptime() const = 0;

    // The shared scheduler's clock (see Scheduler::shared()).
    static const Clock& shared();
};

}  // namespace platform
