#include "MireluneAudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace mireluneaudio::testing {
namespace {

using IOCycleConcurrencyTest = PlugInTest;

// Start and stop reopen and close the ring while the IO thread reads it.
TEST_F(IOCycleConcurrencyTest, StartAndStopRaceIOCyclesWithoutFault) {
    RingWriter writer(ringPath(), 0);
    writer.appendPattern(200000);
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; round < 2000; ++round) {
            driverTable().StartIO(driver(), object::device, 1);
            driverTable().StopIO(driver(), object::device, 1);
        }
        done = true;
    });
    std::vector<std::int16_t> buffer(512);
    std::uint64_t cycles = 0;
    while (!done || cycles < 2000) {
        ASSERT_EQ(driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation,
                                              512, nullptr, buffer.data(), nullptr),
                  status::ok);
        ++cycles;
    }
    host.join();
    EXPECT_GE(cycles, 2000u);
}

}  // namespace
}  // namespace mireluneaudio::testing
