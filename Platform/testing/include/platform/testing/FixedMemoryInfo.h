#pragma once

#include <platform/MemoryInfo.h>

namespace platform::testing {

class FixedMemoryInfo final : public MemoryInfo {
public:
    explicit FixedMemoryInfo(std::uint64_t availableBytes) : availableBytes_(availableBytes) {}
    std::uint64_t availableBytes() const override { return availableBytes_; }

private:
    std::uint64_t availableBytes_;
};

}  // namespace platform::testing
