#pragma once

#include <mireluneaudio/MireluneAudioDriver.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace mireluneaudio::testing {

// The driver as a host sees it: the reference from the factory and the table behind it.
AudioServerPlugInDriverRef driver();
AudioServerPlugInDriverInterface& driverTable();

// A ring file written the way the application writes it: samples, then the write frame with a
// release store, then the capturing flag with a release store.
class RingWriter {
public:
    // Creates (or rewrites) the file with a fresh header whose write frame is `writeFrame`.
    RingWriter(std::filesystem::path path, std::uint64_t writeFrame = 0, std::uint32_t capturing = 1);
    ~RingWriter();
    RingWriter(const RingWriter&) = delete;
    RingWriter& operator=(const RingWriter&) = delete;

    void append(std::span<const std::int16_t> samples);
    // Appends `count` frames of `pattern` (only the last ring's worth is stored, as in the ring).
    void appendPattern(std::uint64_t count);
    void appendConstant(std::uint64_t count, std::int16_t value);
    // A writer that started over: the write frame jumps back, the pattern fills the frames below it.
    void restartAt(std::uint64_t writeFrame);
    void setCapturing(std::uint32_t capturing);
    void setMagic(std::uint32_t magic);
    std::uint64_t writeFrame() const { return writeFrame_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void store(std::uint64_t frame, std::int16_t sample);
    void publish();

    std::filesystem::path path_;
    std::uint8_t* mapping_ = nullptr;
    std::uint64_t writeFrame_ = 0;
};

// The sample the pattern puts at absolute frame f: never 0, so silence is told apart.
std::int16_t pattern(std::uint64_t frame);
std::vector<std::int16_t> patternFrames(std::uint64_t first, std::uint32_t count);

// Every test starts from a closed ring, no running client and private ring and log files, on
// a clock that moves only when told.
class PlugInTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t clockStart = 1'000'000'000'000;

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path ringPath() const { return directory_ / "ring"; }
    std::vector<std::string> logLines() const;
    void clearLog() const;
    static void advanceClock(std::uint64_t nanoseconds);

    platform::testing::TemporaryDirectory directory_;
};

}  // namespace mireluneaudio::testing
