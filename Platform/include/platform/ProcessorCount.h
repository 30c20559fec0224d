#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

// The processors this process may run on: its affinity, which taskset or a container's cpuset
// narrows below the machine's count; at least 1. Threads beyond it only wait for each other.
inline int usableProcessorCount() {
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) return std::max(1, CPU_COUNT(&usable));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace platform
