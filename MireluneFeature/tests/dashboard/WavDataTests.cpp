#include <mirelunefeature/dashboard/WavData.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace mirelunefeature {
namespace {

std::uint32_t u32At(const base::Bytes& bytes, std::size_t offset) {
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
           std::uint32_t(bytes[offset + 3]) << 24;
}
std::uint16_t u16At(const base::Bytes& bytes, std::size_t offset) { return std::uint16_t(bytes[offset] | bytes[offset + 1] << 8); }

sonatra::PCMFrame rampFrame(std::int64_t samples, double rate, std::int64_t channels) {
    sonatra::PCMFrame frame{{}, rate, channels, samples};
    for (std::int64_t i = 0; i < samples * channels * 2; ++i) frame.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(i * 7));
    return frame;
}

TEST(WavDataTest, TheHeaderFollowsTheFirstFrame) {
    struct Case {
        const char* name;
        std::vector<sonatra::PCMFrame> frames;
        std::size_t size;
        std::uint16_t channels;
        std::uint32_t rate, byteRate;
        std::uint16_t blockSize;
    };
    const Case cases[] = {
        {"one second of 16 kHz mono", {rampFrame(16000, 16000, 1)}, 32044, 1, 16000, 32000, 2},
        {"48 kHz stereo first, whatever follows", {rampFrame(10, 48000, 2), rampFrame(10, 16000, 1)}, 44 + 40 + 20, 2, 48000, 192000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wav = createWavData(c.frames);
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->size(), c.size);
        EXPECT_EQ(u32At(*wav, 4), c.size - 8);
        EXPECT_EQ(u32At(*wav, 40), c.size - 44);
        EXPECT_EQ(u16At(*wav, 22), c.channels);
        EXPECT_EQ(u32At(*wav, 24), c.rate);
        EXPECT_EQ(u32At(*wav, 28), c.byteRate);
        EXPECT_EQ(u16At(*wav, 32), c.blockSize);
        base::Bytes payload;
        for (const auto& frame : c.frames) payload.insert(payload.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
        EXPECT_EQ(base::Bytes(wav->begin() + 44, wav->end()), payload);
    }
}

// Formats the header's fields cannot hold give no data rather than a header that lies.
TEST(WavDataTest, AFormatTheHeaderCannotHoldGivesNoData) {
    const std::pair<const char*, std::vector<sonatra::PCMFrame>> cases[] = {
        {"no frames", {}},
        {"a negative rate", {rampFrame(4, -16000, 1)}},
        {"a rate beyond 32 bits", {rampFrame(4, 5e9, 1)}},
        {"more channels than 16 bits count", {sonatra::PCMFrame{base::Bytes(8), 16000, 70000, 0}}},
        {"a byte rate beyond 32 bits", {sonatra::PCMFrame{base::Bytes(8), 4e9, 2, 0}}},
    };
    for (const auto& [name, frames] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(createWavData(frames));
    }
}

TEST(WavDataIntegrationTest, TheHeaderIsTheOneSoxWritesForTheSameSamples) {
    platform::testing::TemporaryDirectory folder;
    const auto frame = rampFrame(16000, 16000, 1);
    const auto raw = folder / "samples.raw";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(frame.pcm16LittleEndian.data()),
                                               static_cast<std::streamsize>(frame.pcm16LittleEndian.size()));
    const auto ours = folder / "ours.wav";
    const auto wav = *createWavData({frame});
    std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const auto theirs = folder / "sox.wav";
    const auto made = platform::testing::runCommand("sox -t raw -r 16000 -c 1 -b 16 -e signed-integer -L '" + raw.string() + "' '" +
                                                    theirs.string() + "'");
    ASSERT_EQ(made.exitStatus, 0) << made.output;
    const auto compared = platform::testing::runCommand("cmp -n 44 '" + ours.string() + "' '" + theirs.string() + "'");
    EXPECT_EQ(compared.exitStatus, 0) << compared.output;
    const auto soxi = [&](const char* option) { return platform::testing::runCommand(std::string("soxi ") + option + " '" + ours.string() + "'").output; };
    EXPECT_EQ(soxi("-r") + soxi("-c") + soxi("-b"), "16000\n1\n16\n");
}

}  // namespace
}  // namespace mirelunefeature
