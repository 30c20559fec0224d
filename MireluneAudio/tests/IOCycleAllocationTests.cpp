#include "CountingAllocator.h"
#include "MireluneAudioTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace mireluneaudio::testing {
namespace {

using IOCycleAllocationTest = PlugInTest;

TEST_F(IOCycleAllocationTest, IOCyclesAllocateNothing) {
    RingWriter writer(ringPath(), 1000);
    std::vector<std::int16_t> buffer(4096);
    ASSERT_EQ(driverTable().StartIO(driver(), object::device, 1), status::ok);
    writer.appendPattern(3000);
    std::vector<std::int16_t> block(700, 1234);

    const std::uint64_t before = allocationCount.load();
    auto cycle = [&](std::uint32_t frames) {
        bool willDo, inPlace;
        driverTable().WillDoIOOperation(driver(), object::device, 1, readInputOperation, &willDo, &inPlace);
        driverTable().BeginIOOperation(driver(), object::device, 1, readInputOperation, frames, nullptr);
        driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, frames,
                                    nullptr, buffer.data(), nullptr);
        driverTable().EndIOOperation(driver(), object::device, 1, readInputOperation, frames, nullptr);
    };
    cycle(512);          // priming: silent
    writer.append(block);
    cycle(512);          // full, logged
    cycle(512);          // short, faded
    writer.setCapturing(0);
    cycle(512);          // parked
    cycle(4096);         // the largest buffer
    EXPECT_EQ(allocationCount.load(), before);
}

}  // namespace
}  // namespace mireluneaudio::testing
