#pragma once

#include <cstdint>

namespace platform::linux_backend {

// The bytes the process's heap holds allocated now, every thread's together: glibc's count over
// every arena and the chunks it mapped alone, each allocation with its header; in a sanitizer
// build, whose allocator replaces glibc's, the sanitizer's count of the bytes asked for.
std::uint64_t heapBytesInUse();

}  // namespace platform::linux_backend
