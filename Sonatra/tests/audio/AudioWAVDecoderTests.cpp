#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/AudioWAVDecoder.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <limits>
#include <string>
#include <vector>

namespace sonatra {
namespace {

using AudioWAVDecoder::decode;
using AudioWAVDecoder::encodeWAV;
using Kind = AudioWAVDecoderError::Kind;
using testing::frameOf;
using testing::joined;

void appendLittleEndian(base::Bytes& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}
void appendText(base::Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// The canonical 36 bytes up to the end of the fmt chunk.
base::Bytes fmtPart(std::int16_t channels = 1, std::int32_t rate = 16000, std::uint16_t bits = 16,
                    const std::string& riff = "RIFF", const std::string& wave = "WAVE",
                    const std::string& fmt = "fmt ") {
    base::Bytes bytes;
    appendText(bytes, riff);
    appendLittleEndian(bytes, 0, 4);  // never read
    appendText(bytes, wave);
    appendText(bytes, fmt);
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, std::uint16_t(channels), 2);
    appendLittleEndian(bytes, std::uint32_t(rate), 4);
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, bits, 2);
    return bytes;
}
base::Bytes chunk(const std::string& id, const base::Bytes& body, std::optional<std::uint32_t> declared = {}) {
    base::Bytes bytes;
    appendText(bytes, id);
    appendLittleEndian(bytes, declared.value_or(std::uint32_t(body.size())), 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
base::Bytes operator+(base::Bytes first, const base::Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
base::Bytes counting(std::size_t count) {
    base::Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(std::uint8_t(i));
    return bytes;
}

std::vector<std::int64_t> sampleCounts(const std::vector<PCMFrame>& frames) {
    std::vector<std::int64_t> counts;
    for (const PCMFrame& frame : frames) counts.push_back(frame.sampleCount);
    return counts;
}
TEST(AudioWAVDecoderTest, MalformedFilesFailWithTheirReason) {
    struct Case {
        const char* name;
        base::Bytes wav;
        std::int64_t samplesPerFrame;
        Kind kind;
        std::uint16_t bits = 0;
    };
    base::Bytes nonASCII = fmtPart() + chunk("data", {});
    nonASCII[1] = 0xC3;
    const Case cases[] = {
        {"43 bytes", base::Bytes(43, 0), 320, Kind::truncatedHeader},
        {"no RIFF", fmtPart(1, 16000, 16, "RIFX") + chunk("data", {}), 320, Kind::notAWAVFile},
        {"no WAVE", fmtPart(1, 16000, 16, "RIFF", "AVI ") + chunk("data", {}), 320, Kind::notAWAVFile},
        {"bytes that are not ASCII", nonASCII, 320, Kind::notAWAVFile},
        {"no fmt at byte 12", fmtPart(1, 16000, 16, "RIFF", "WAVE", "LIST") + chunk("data", {}), 320,
         Kind::missingFmtChunk},
        {"no data chunk", fmtPart() + chunk("LIST", counting(4)), 320, Kind::missingDataChunk},
        {"a chunk claiming more than the file", fmtPart() + chunk("junk", counting(2), 100) + chunk("data", {}), 320,
         Kind::missingDataChunk},
        {"8 bits", fmtPart(1, 8000, 8) + chunk("data", counting(8)), 320, Kind::unsupportedBitDepth, 8},
        {"24 bits", fmtPart(1, 16000, 24) + chunk("data", counting(6)), 320, Kind::unsupportedBitDepth, 24},
        {"32-bit float", fmtPart(1, 16000, 32) + chunk("data", counting(8)), 320, Kind::unsupportedBitDepth, 32},
        {"a header error comes before the bit depth", fmtPart(1, 8000, 8) + chunk("LIST", {}), 320,
         Kind::missingDataChunk},
        {"the bit depth comes before the block size", fmtPart(1, 16000, 24) + chunk("data", {}), 0,
         Kind::unsupportedBitDepth, 24},
        {"blocks of 0", fmtPart() + chunk("data", counting(4)), 0, Kind::invalidSamplesPerFrame},
        {"blocks of -1", fmtPart() + chunk("data", counting(4)), -1, Kind::invalidSamplesPerFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decode(c.wav, c.samplesPerFrame);
            ADD_FAILURE() << "decoded";
        } catch (const AudioWAVDecoderError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.bitsPerSample(), c.bits);
            EXPECT_EQ(error.domain(), "Sonatra.AudioWAVDecoderError");
        }
    }
}

TEST(AudioWAVDecoderTest, HandMadeFilesDecodeToWholeBlocks) {
    struct Case {
        const char* name;
        base::Bytes wav;
        std::int64_t samplesPerFrame;
        std::vector<std::int64_t> sampleCounts;
        base::Bytes pcm;
    };
    const Case cases[] = {
        {"an empty data chunk", fmtPart() + chunk("data", {}), 320, {}, {}},
        {"a list chunk of odd length and its pad byte",
         fmtPart() + chunk("LIST", counting(3)) + base::Bytes{0} + chunk("data", counting(8)), 3, {3, 1},
         counting(8)},
        {"a chunk whose id is not ASCII is skipped", fmtPart() + chunk("\xff\xfe\xfd\xfc", counting(2)) + chunk("data", counting(4)),
         8, {2}, counting(4)},
        {"a data size beyond the file keeps the whole blocks", fmtPart() + chunk("data", counting(10), 1000), 2,
         {2, 2}, counting(8)},
        {"a trailing odd byte is no instant", fmtPart() + chunk("data", counting(5)), 320, {2}, counting(4)},
        {"zero channels", fmtPart(0) + chunk("data", counting(8)), 2, {}, {}},
        {"a negative channel count", fmtPart(-2) + chunk("data", counting(8)), 2, {}, {}},
        {"stereo instants are pairs", fmtPart(2, 44100) + chunk("data", counting(12)), 2, {2, 1}, counting(12)},
        {"a huge block size takes everything", fmtPart() + chunk("data", counting(6)),
         std::numeric_limits<std::int64_t>::max(), {3}, counting(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = decode(c.wav, c.samplesPerFrame);
        EXPECT_EQ(sampleCounts(frames), c.sampleCounts);
        EXPECT_EQ(joined(frames), c.pcm);
    }
    const auto stereo = decode(fmtPart(2, 44100) + chunk("data", counting(4)), 320);
    ASSERT_EQ(stereo.size(), 1u);
    EXPECT_EQ(stereo[0], (PCMFrame{counting(4), 44100, 2, 1}));
}

TEST(AudioWAVDecoderTest, EncodingWritesTheCanonicalHeaderOrNothing) {
    const auto wav = encodeWAV({frameOf({1, -1}, 16000.9), frameOf({2}, 8000, 2)});
    ASSERT_TRUE(wav);
    const base::Bytes expected = base::Bytes{'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                             16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x3E, 0, 0, 0, 0x7D, 0, 0, 2, 0, 16, 0,
                                             'd', 'a', 't', 'a', 6, 0, 0, 0} +
                                 base::Bytes{1, 0, 0xFF, 0xFF, 2, 0};
    EXPECT_EQ(*wav, expected);

    struct Case {
        const char* name;
        double rate;
        std::int64_t channels;
    };
    const Case refused[] = {
        {"a rate below 1", 0.9, 1},
        {"a rate beyond 32 bits", 2147483648.0, 1},
        {"a rate that is no number", std::numeric_limits<double>::quiet_NaN(), 1},
        {"an infinite rate", std::numeric_limits<double>::infinity(), 1},
        {"no channels", 16000, 0},
        {"more channels than 16 bits hold", 16000, 32768},
        {"a byte rate beyond 32 bits", 2147483647.0, 2},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(encodeWAV({frameOf({1, 2}, c.rate, c.channels)}));
    }
    EXPECT_FALSE(encodeWAV({}));
    EXPECT_TRUE(encodeWAV({frameOf({1, 2}, 2147483647.0, 1)}));
    EXPECT_TRUE(encodeWAV({frameOf({1, 2}, 16000, 32767)}));
}

TEST(AudioWAVDecoderTest, DecodingTheEncodedFramesGivesTheSameBytesRegrouped) {
    const std::vector<PCMFrame> frames = {frameOf({1, 2, 3, 4, 5}, 16000), frameOf({6, 7}, 16000),
                                          frameOf({8, 9, 10}, 16000)};
    const auto wav = encodeWAV(frames);
    ASSERT_TRUE(wav);
    const auto decoded = decode(*wav, 4);
    EXPECT_EQ(sampleCounts(decoded), (std::vector<std::int64_t>{4, 4, 2}));
    EXPECT_EQ(joined(decoded), joined(frames));
    for (const PCMFrame& frame : decoded) {
        EXPECT_EQ(frame.sampleRate, 16000);
        EXPECT_EQ(frame.channelCount, 1);
    }
}

TEST(AudioWAVDecoderIntegrationTest, ReadsWhatSoxWritesAndSoxReadsWhatItWrites) {
    platform::testing::TemporaryDirectory folder;
    const std::string mono = (folder / "mono.wav").string(), stereo = (folder / "stereo.wav").string();
    const std::string raw = (folder / "stereo.raw").string(), eight = (folder / "eight.wav").string();
    testing::sox("-n -r 16000 -c 1 -b 16 -e signed-integer '" + mono + "' synth 0.0625 sine 440");
    testing::sox("-n -r 16000 -c 2 -b 16 -e signed-integer '" + stereo + "' synth 0.0625 sine 440 sine 880");
    testing::sox("'" + stereo + "' -t raw '" + raw + "'");
    testing::sox("-n -r 8000 -c 1 -b 8 -e unsigned-integer '" + eight + "' synth 0.0125 sine 440");

    const auto monoFrames = decode(testing::readFile(mono), 320);
    EXPECT_EQ(sampleCounts(monoFrames), (std::vector<std::int64_t>{320, 320, 320, 40}));
    EXPECT_EQ(monoFrames[0].sampleRate, 16000);
    EXPECT_EQ(monoFrames[0].channelCount, 1);

    const auto stereoFrames = decode(testing::readFile(stereo), 320);
    EXPECT_EQ(sampleCounts(stereoFrames), (std::vector<std::int64_t>{320, 320, 320, 40}));
    EXPECT_EQ(stereoFrames[0].channelCount, 2);
    EXPECT_EQ(joined(stereoFrames), testing::readFile(raw));

    try {
        decode(testing::readFile(eight), 320);
        ADD_FAILURE() << "decoded an 8-bit file";
    } catch (const AudioWAVDecoderError& error) {
        EXPECT_EQ(error, AudioWAVDecoderError::unsupportedBitDepth(8));
    }

    const std::string written = (folder / "written.wav").string();
    const auto wav = encodeWAV(stereoFrames);
    ASSERT_TRUE(wav);
    {
        std::ofstream file(written, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav->data()), std::streamsize(wav->size()));
    }
    auto soxi = [&](const char* option) {
        std::string output = testing::sox(std::string(option) + " '" + written + "'", "soxi");
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    };
    EXPECT_EQ(soxi("-r"), "16000");
    EXPECT_EQ(soxi("-c"), "2");
    EXPECT_EQ(soxi("-s"), "1000");
    EXPECT_EQ(soxi("-b"), "16");
}

}  // namespace
}  // namespace sonatra
