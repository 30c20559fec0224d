#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// How much memory the host can give a new workload without swapping.
class MemoryInfo {
public:
    virtual ~MemoryInfo() = default;
    virtual std::uint64_t availableBytes() const = 0;

    // The kernel's figures (/proc/meminfo) unless a test installed another.
    static const MemoryInfo& current();
    static void setCurrent(std::shared_ptr<const MemoryInfo> info);  // null: back to the kernel's
};

// Available bytes in a meminfo text: the MemAvailable line, else MemFree + Inactive; 0 when
// neither can be read.
std::uint64_t availableBytesFromMeminfo(std::string_view text);

}  // namespace platform
