#pragma once

#include <atomic>
#include <cstdint>

namespace mireluneaudio::testing {

// Allocations made through operator new so far, in any thread.
extern std::atomic<std::uint64_t> allocationCount;

}  // namespace mireluneaudio::testing
