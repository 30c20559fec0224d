/*
 * Supplies host time from a replaceable clock function, by default the monotonic system clock in
 * nanoseconds, along with a fixed 1/1 timebase.
 */
#include <mireluneaudio/HostClock.h>

#include <atomic>
#include <ctime>

namespace mireluneaudio {
namespace {

std::uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1'000'000'000u + std::uint64_t(now.tv_nsec);
}

std::atomic<HostClock> installedClock{&monotonicNanoseconds};

}  // namespace

std::uint64_t hostTime() { return installedClock.load(std::memory_order_acquire)(); }

HostTimebase hostTimebase() { return {1, 1}; }

// A null clock brings back the default, so hostTime always has a function to call.
void setHostClock(HostClock clock) {
    installedClock.store(clock ? clock : &monotonicNanoseconds, std::memory_order_release);
}

}  // namespace mireluneaudio
