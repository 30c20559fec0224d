// One IO cycle runs on the recording program's thread for every period: it must stay far below
// the 32 ms a 512-frame period lasts (2 µs is the budget).
#include "MireluneAudioTestSupport.h"

#include "DriverState.h"
#include "PlugInPaths.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace mireluneaudio::testing {
namespace {

// A primed reader that finds 500 of the 512 frames it asks for: the copy, the fade and (with a
// log) the line of every cycle that copies audio.
void shortRead(benchmark::State& state, bool logging) {
    platform::testing::TemporaryDirectory folder;
    setRingPath((folder / "ring").string());
    setLogPath(logging ? (folder / "log").string() : (folder / "no-such-folder" / "log").string());
    RingWriter writer(folder / "ring", 0);
    driverTable().StartIO(driver(), object::device, 1);
    writer.appendPattern(4000);
    std::vector<std::int16_t> buffer(4000);
    driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, 4000, nullptr,
                                buffer.data(), nullptr);
    for (auto _ : state) {
        {
            std::lock_guard lock(gStateMutex);  // a few nanoseconds, cheaper than pausing the timer
            gReadFrame = writer.writeFrame() - 500;
        }
        driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, 512, nullptr,
                                    buffer.data(), nullptr);
    }
    driverTable().StopIO(driver(), object::device, 1);
}

void shortReadWithoutLog(benchmark::State& state) { shortRead(state, false); }
void shortReadWithLog(benchmark::State& state) { shortRead(state, true); }
BENCHMARK(shortReadWithoutLog);
BENCHMARK(shortReadWithLog);

}  // namespace
}  // namespace mireluneaudio::testing
