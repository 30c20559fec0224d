#include "MireluneAudioTestSupport.h"

#include "DebugLog.h"
#include "DriverState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mireluneaudio::testing {
namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::uint64_t startFrame = 5000;  // the writer's position when IO starts
constexpr std::int16_t untouched = 0x7777;   // what a buffer holds before a cycle

Samples silence(std::uint32_t count) { return Samples(count, 0); }
Samples filled(std::uint32_t count, std::int16_t value) { return Samples(count, value); }
Samples operator+(Samples first, const Samples& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
Samples negated(Samples samples) {
    for (auto& sample : samples) sample = std::int16_t(-sample);
    return samples;
}
const Samples fadeFrom1000 = {916, 833, 750, 666, 583, 500, 416, 333, 250, 166, 83, 0};

enum class Act { none, startIO, stopIO, append, appendConstant, restartWriterAt, endCapture, corruptMagic, advanceClock };

struct TimeStamp {
    double sampleTime;
    std::uint64_t hostTimeAfterAnchor;
    std::uint64_t seed;
};

// What the writer or the host does, then (with frames > 0) one IO cycle, then what must hold.
struct Step {
    Act act = Act::none;
    std::uint64_t amount = 0;
    std::int16_t value = 0;
    std::uint32_t frames = 0;
    std::uint32_t operation = readInputOperation;
    AudioObjectID stream = object::inputStream;
    OSStatus status = status::ok;
    std::optional<Samples> buffer;
    std::optional<std::uint64_t> readFrame;
    std::optional<bool> primed;
    std::optional<bool> mapped;
    std::optional<TimeStamp> timeStamp;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Primed with the reader at startFrame + 3200: a full cycle of 3200 frames took the priming.
const std::vector<Step> primed = {
    {.act = Act::startIO},
    {.act = Act::append, .amount = 3200, .frames = 3200, .readFrame = startFrame + 3200, .primed = true},
};
std::vector<Step> after(std::vector<Step> first, const std::vector<Step>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const Sequence sequences[] = {
    {"3199 frames stay silent, the 3200th fills the next buffer",
     {{.act = Act::startIO, .readFrame = startFrame, .mapped = true},
      {.act = Act::append, .amount = 3199, .frames = 512, .buffer = silence(512), .readFrame = startFrame,
       .primed = false},
      {.act = Act::append, .amount = 1, .frames = 512, .buffer = patternFrames(startFrame, 512),
       .readFrame = startFrame + 512, .primed = true}}},
    {"a writer more than a ring ahead is followed from one buffer behind",
     after(primed, {{.act = Act::append, .amount = 320001, .frames = 512,
                     .buffer = patternFrames(startFrame + 3200 + 320001 - 512, 512),
                     .readFrame = startFrame + 3200 + 320001}})},
    {"a writer exactly a ring ahead is read from where the reader stands",
     after(primed, {{.act = Act::append, .amount = 320000, .frames = 512,
                     .buffer = patternFrames(startFrame + 3200, 512), .readFrame = startFrame + 3200 + 512}})},
    {"a buffer across the end of the ring is read from both ends",
     after(primed, {{.act = Act::append, .amount = 311900, .frames = 311700, .readFrame = 319900},
                    {.act = Act::append, .amount = 1000, .frames = 512, .buffer = patternFrames(319900, 512),
                     .readFrame = 320412}})},
    {"a restarted writer past one buffer is followed from one buffer behind",
     after(primed, {{.act = Act::restartWriterAt, .amount = 1000, .frames = 512, .buffer = patternFrames(488, 512),
                     .readFrame = 1000, .primed = true}})},
    {"a restarted writer within one buffer is followed from its write frame",
     after(primed, {{.act = Act::restartWriterAt, .amount = 300, .frames = 512, .buffer = silence(512),
                     .readFrame = 300, .primed = true}})},
    {"a short read fades from the last sample to zero",
     after(primed, {{.act = Act::appendConstant, .amount = 500, .value = 1000, .frames = 512,
                     .buffer = filled(500, 1000) + fadeFrom1000, .readFrame = startFrame + 3700, .primed = true}})},
    {"a short read of negative samples fades to zero from below",
     after(primed, {{.act = Act::appendConstant, .amount = 500, .value = -1000, .frames = 512,
                     .buffer = filled(500, -1000) + negated(fadeFrom1000), .primed = true}})},
    {"a short read after the capture ended loses the priming",
     after(primed, {{.act = Act::appendConstant, .amount = 500, .value = 1000},
                    {.act = Act::endCapture, .frames = 512, .buffer = filled(500, 1000) + fadeFrom1000,
                     .primed = false},
                    {.act = Act::append, .amount = 3199, .frames = 512, .buffer = silence(512), .primed = false},
                    {.act = Act::append, .amount = 1, .frames = 512, .buffer = patternFrames(startFrame + 3700, 512),
                     .primed = true}})},
    {"an idle writer parks the reader at its write frame",
     after(primed, {{.act = Act::endCapture, .frames = 512, .buffer = silence(512), .readFrame = startFrame + 3200,
                     .primed = false}})},
    {"a ring with a foreign magic is unmapped and the buffer stays silent",
     {{.act = Act::corruptMagic},
      {.act = Act::startIO, .mapped = false},
      {.act = Act::append, .amount = 4000, .frames = 512, .buffer = silence(512), .mapped = false}}},
    {"an operation other than reading leaves the buffer alone",
     after(primed, {{.act = Act::append, .amount = 512, .frames = 512, .operation = fourCC("writ"),
                     .buffer = filled(512, untouched), .readFrame = startFrame + 3200}})},
    {"a wrong stream is refused",
     after(primed, {{.act = Act::append, .amount = 512, .frames = 512, .stream = object::device,
                     .status = status::badObject, .buffer = filled(512, untouched),
                     .readFrame = startFrame + 3200}})},
    {"StopIO without a running client closes the ring",
     {{.act = Act::append, .amount = 4000, .frames = 512, .mapped = true},
      {.act = Act::stopIO, .readFrame = 0, .primed = false, .mapped = false}}},
    {"the last StopIO closes the ring, an earlier one does not",
     {{.act = Act::startIO},
      {.act = Act::startIO, .mapped = true},
      {.act = Act::stopIO, .mapped = true},
      {.act = Act::stopIO, .mapped = false}}},
    {"a time stamp one and a half periods after the start",
     {{.act = Act::startIO},
      {.act = Act::advanceClock, .amount = 1'500'000'000, .timeStamp = TimeStamp{16000.0, 1'000'000'000, 2}}}},
    {"a time stamp within the first period",
     {{.act = Act::startIO},
      {.act = Act::advanceClock, .amount = 999'999'999, .timeStamp = TimeStamp{0.0, 0, 1}}}},
};

using IOCycleTest = PlugInTest;

TEST_F(IOCycleTest, SequencesOfWriterAndHost) {
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        SetUp();
        RingWriter writer(ringPath(), startFrame);
        int stepNumber = 0;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE("step " + std::to_string(++stepNumber));
            switch (step.act) {
                case Act::none: break;
                case Act::startIO: ASSERT_EQ(driverTable().StartIO(driver(), object::device, 1), status::ok); break;
                case Act::stopIO: ASSERT_EQ(driverTable().StopIO(driver(), object::device, 1), status::ok); break;
                case Act::append: writer.appendPattern(step.amount); break;
                case Act::appendConstant: writer.appendConstant(step.amount, step.value); break;
                case Act::restartWriterAt: writer.restartAt(step.amount); break;
                case Act::endCapture: writer.setCapturing(0); break;
                case Act::corruptMagic: writer.setMagic(0x12345678); break;
                case Act::advanceClock: advanceClock(step.amount); break;
            }
            if (step.frames > 0) {
                Samples buffer(step.frames, untouched);
                EXPECT_EQ(driverTable().DoIOOperation(driver(), object::device, step.stream, 1, step.operation,
                                                      step.frames, nullptr, buffer.data(), nullptr),
                          step.status);
                if (step.buffer) {
                    EXPECT_EQ(buffer, *step.buffer);
                }
            }
            if (step.readFrame) {
                EXPECT_EQ(gReadFrame, *step.readFrame);
            }
            if (step.primed) {
                EXPECT_EQ(gInputIsPrimed, *step.primed);
            }
            if (step.mapped) {
                EXPECT_EQ(gSharedHeader != nullptr, *step.mapped);
            }
            if (step.timeStamp) {
                double sampleTime = -1;
                std::uint64_t hostTime = 0, seed = 0;
                ASSERT_EQ(driverTable().GetZeroTimeStamp(driver(), object::device, 1, &sampleTime, &hostTime, &seed),
                          status::ok);
                EXPECT_EQ(sampleTime, step.timeStamp->sampleTime);
                EXPECT_EQ(hostTime, clockStart + step.timeStamp->hostTimeAfterAnchor);
                EXPECT_EQ(seed, step.timeStamp->seed);
            }
        }
        TearDown();
    }
}

TEST_F(IOCycleTest, CyclesLogWhatTheyCopyAndWhatTheyRefuse) {
    RingWriter writer(ringPath(), startFrame);
    ASSERT_EQ(driverTable().StartIO(driver(), object::device, 9), status::ok);
    writer.appendPattern(3300);
    bool willDo = false, inPlace = false;
    ASSERT_EQ(driverTable().WillDoIOOperation(driver(), object::device, 9, readInputOperation, &willDo, &inPlace),
              status::ok);
    EXPECT_TRUE(willDo);
    EXPECT_TRUE(inPlace);
    Samples buffer(512);
    driverTable().DoIOOperation(driver(), object::device, object::inputStream, 9, readInputOperation, 512, nullptr,
                                buffer.data(), nullptr);
    driverTable().DoIOOperation(driver(), object::device, 5, 9, readInputOperation, 512, nullptr, nullptr, nullptr);
    EXPECT_EQ(driverTable().WillDoIOOperation(driver(), object::device, 9, fourCC("writ"), &willDo, &inPlace),
              status::ok);
    EXPECT_FALSE(willDo);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "MireluneAudio: StartIO device=2 client=9",
                  "MireluneAudio: CloseSharedAudio",
                  "MireluneAudio: OpenSharedAudio ok writeFrame=5000 readFrame=5000 capturing=1",
                  "MireluneAudio: WillDoIOOperation client=9 operation=1919246692",
                  "MireluneAudio: FillInputBuffer request=512 writeFrame=8300 readFrame=5000 available=3300 "
                  "copied=512 capturing=1",
                  "MireluneAudio: DoIOOperation bad object device=2 stream=5 operation=1919246692 buffer=(nil)",
              }));
}

TEST_F(IOCycleTest, ACycleThatCopiesNothingLogsOnlyItsFirstTwentyLines) {
    RingWriter writer(ringPath(), startFrame);
    ASSERT_EQ(driverTable().StartIO(driver(), object::device, 1), status::ok);
    writer.appendPattern(3200);
    Samples buffer(3200);
    driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, 3200, nullptr,
                                buffer.data(), nullptr);
    clearLog();
    for (int cycle = 0; cycle < 30; ++cycle)
        driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, 512, nullptr,
                                    buffer.data(), nullptr);
    EXPECT_EQ(logLines().size(), 19u);  // the priming cycle's line was the first of twenty
}

// A meeting program holds the microphone for an hour while the remote speaks now and then: the
// log keeps each start of speech, not a line per cycle, and stays far under its rotation size.
TEST_F(IOCycleTest, AnHourOfIOCyclesLeavesTheLogUnderItsCap) {
    constexpr std::uint32_t frames = 512;
    constexpr int cyclesPerSecond = 16000 / frames;
    RingWriter writer(ringPath(), startFrame, 0);
    ASSERT_EQ(driverTable().StartIO(driver(), object::device, 4), status::ok);
    Samples buffer(frames);
    int bursts = 0;
    for (int minute = 0; minute < 60; ++minute) {
        for (int second = 0; second < 60; ++second) {
            const bool speaking = second < 40;
            if (second == 0) ++bursts;
            writer.setCapturing(speaking ? 1 : 0);
            for (int cycle = 0; cycle < cyclesPerSecond; ++cycle) {
                if (speaking) writer.appendPattern(frames);
                bool willDo = false, inPlace = false;
                driverTable().WillDoIOOperation(driver(), object::device, 4, readInputOperation, &willDo, &inPlace);
                driverTable().DoIOOperation(driver(), object::device, object::inputStream, 4, readInputOperation, frames, nullptr,
                                            buffer.data(), nullptr);
            }
        }
    }
    const auto lines = logLines();
    const auto starts = std::ranges::count_if(lines, [](const std::string& line) { return line.find("FillInputBuffer") != std::string::npos; });
    EXPECT_GE(starts, bursts);
    EXPECT_LT(std::filesystem::file_size(directory_ / "log"), logRotationSize / 16);
    EXPECT_FALSE(std::filesystem::exists(directory_ / "log.1"));
}

TEST_F(IOCycleTest, BadOutputsOfTheTimeAndWillDoCallsAreIllegal) {
    double sampleTime;
    std::uint64_t hostTime, seed;
    bool willDo, inPlace;
    auto& t = driverTable();
    EXPECT_EQ(t.GetZeroTimeStamp(driver(), 3, 1, &sampleTime, &hostTime, &seed), status::illegalOperation);
    EXPECT_EQ(t.GetZeroTimeStamp(driver(), 2, 1, nullptr, &hostTime, &seed), status::illegalOperation);
    EXPECT_EQ(t.GetZeroTimeStamp(driver(), 2, 1, &sampleTime, nullptr, &seed), status::illegalOperation);
    EXPECT_EQ(t.GetZeroTimeStamp(driver(), 2, 1, &sampleTime, &hostTime, nullptr), status::illegalOperation);
    EXPECT_EQ(t.WillDoIOOperation(driver(), 4, 1, readInputOperation, &willDo, &inPlace), status::illegalOperation);
    EXPECT_EQ(t.WillDoIOOperation(driver(), 2, 1, readInputOperation, nullptr, &inPlace), status::illegalOperation);
    EXPECT_EQ(t.WillDoIOOperation(driver(), 2, 1, readInputOperation, &willDo, nullptr), status::illegalOperation);
    EXPECT_EQ(t.StartIO(driver(), 3, 1), status::badObject);
    EXPECT_EQ(t.StopIO(driver(), 3, 1), status::badObject);
}

}  // namespace
}  // namespace mireluneaudio::testing
