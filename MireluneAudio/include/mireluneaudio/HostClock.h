#pragma once

// The host clock the driver's timeline runs on: CLOCK_MONOTONIC in nanoseconds, so with a
// timebase of 1/1 one frame at 16 kHz lasts 62,500 ticks. Tests put a clock of their own in.
#include <cstdint>

namespace mireluneaudio {

struct HostTimebase {
    std::uint32_t numerator;
    std::uint32_t denominator;
};

using HostClock = std::uint64_t (*)();

std::uint64_t hostTime();
HostTimebase hostTimebase();
// Replaces the clock for the whole process; null restores CLOCK_MONOTONIC.
void setHostClock(HostClock clock);

}  // namespace mireluneaudio
