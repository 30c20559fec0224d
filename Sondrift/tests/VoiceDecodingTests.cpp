#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>
#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/OpusVoiceFrameDecoderError.h>

#include <sondrift/testing/OpusTestSupport.h>
#include "RemoteAudioChunks.h"

#include <gtest/gtest.h>

#include <string>

namespace sondrift {
namespace {

using namespace opus_test;
using Bytes = std::vector<std::uint8_t>;
using Assembler = ModernSiriRemotePCMFrameAssembler;
using remote_audio_test::primaryChunk;

std::vector<DecodedVoiceAudio> decodeAll(OpusVoiceFrameDecoder& decoder, const std::vector<Packet>& packets) {
    std::vector<DecodedVoiceAudio> blocks;
    for (const Packet& packet : packets) blocks.push_back(decoder.decode(packet));
    return blocks;
}

OpusVoiceFrameDecoderError decodeError(OpusVoiceFrameDecoder& decoder, const Bytes& packet) {
    try {
        decoder.decode(packet);
    } catch (const OpusVoiceFrameDecoderError& error) {
        return error;
    }
    throw std::runtime_error("the packet decoded");
}

TEST(OpusVoiceFrameDecoderTest, ToneDecodesTo16kHzBlocksAndResetForgetsTheHistory) {
    const std::vector<Packet> packets = encodeTone(440, 50);
    for (const Packet& packet : packets) {
        EXPECT_EQ(packet.front(), 0xB8) << "CELT-only wideband, 20 ms, mono, one frame";
        EXPECT_GT(packet.size(), 60u);
        EXPECT_LT(packet.size(), 130u);
    }
    OpusVoiceFrameDecoder decoder;
    const std::vector<DecodedVoiceAudio> blocks = decodeAll(decoder, packets);
    std::vector<std::int16_t> tone;
    for (const DecodedVoiceAudio& block : blocks) {
        EXPECT_EQ(block.sampleCount, 320);
        EXPECT_EQ(block.pcm16LittleEndian.size(), 640u);
        EXPECT_EQ(block.sampleRate, 16000);
        EXPECT_EQ(block.channelCount, 1);
        const auto samples = samplesOf(block.pcm16LittleEndian);
        tone.insert(tone.end(), samples.begin(), samples.end());
    }
    tone.erase(tone.begin(), tone.begin() + 640);  // the codec's start-up
    EXPECT_NEAR(zeroCrossingFrequency(tone), 440, 15);
    EXPECT_NEAR(blocks.back().peakLevel, 12000 / 32767.0, 0.1);

    decoder.reset();
    EXPECT_EQ(decodeAll(decoder, packets), blocks);
}

TEST(OpusVoiceFrameDecoderTest, EmptyPacketLeavesTheStateAlone) {
    const std::vector<Packet> packets = encodeTone(440, 3);
    OpusVoiceFrameDecoder reference;
    const auto expected = decodeAll(reference, packets);

    OpusVoiceFrameDecoder decoder;
    EXPECT_EQ(decoder.decode(packets[0]), expected[0]);
    const auto error = decodeError(decoder, {});
    EXPECT_EQ(error.kind(), OpusVoiceFrameDecoderError::Kind::emptyPacket);
    EXPECT_EQ(error.message(), "The remote sent an empty voice packet.");
    EXPECT_EQ(decoder.decode(packets[1]), expected[1]);
    EXPECT_EQ(decoder.decode(packets[2]), expected[2]);
}

// A code-3 packet must say how many frames it holds; zero frames is a corrupt packet.
TEST(OpusVoiceFrameDecoderTest, RejectedPacketNamesLibopusText) {
    OpusVoiceFrameDecoder decoder;
    const auto error = decodeError(decoder, {0xBB, 0x00});
    EXPECT_EQ(error.kind(), OpusVoiceFrameDecoderError::Kind::decodeFailed);
    EXPECT_EQ(error.code(), -4);
    EXPECT_NE(error.message().find("corrupted stream (-4)"), std::string::npos) << error.message();
    EXPECT_EQ(decoder.decode(encodeTone(440, 1)[0]).sampleCount, 320) << "the next packet decodes";
}

TEST(ModernSiriRemotePCMFrameAssemblerTest, MetadataMarkers) {
    const std::pair<Bytes, bool> cases[] = {
        {{0xFF, 0x41}, false},       {{0xFF, 0x41, 0xB4}, true}, {{0xFF, 0x41, 0xB5}, false},
        {{0xFF, 0x28, 0xED, 0x01}, true}, {{0x00, 0x41, 0xB4}, false}, {{}, false},
    };
    for (const auto& [payload, metadata] : cases) EXPECT_EQ(Assembler::isMetadata(payload), metadata) << payload.size();
}

TEST(ModernSiriRemotePCMFrameAssemblerTest, PairsAndRawBytesBecomeAudio) {
    Bytes primary17 = primaryChunk(0x00, 17);
    primary17[15] = 0x34;
    primary17[16] = 0x12;
    const Bytes secondary4 = {0xFF, 0x7C, 0xCF, 0x80};
    struct Case {
        const char* name;
        std::optional<DecodedVoiceAudio> result;
        std::optional<DecodedVoiceAudio> expected;
    };
    const Case cases[] = {
        {"primary of 15 bytes", Assembler::assembleAudio(primaryChunk(0x00, 15), secondary4), std::nullopt},
        {"16 + 4 joined bytes are odd", Assembler::assembleAudio(primaryChunk(0x00, 16), secondary4), std::nullopt},
        {"17 + 4 give three samples", Assembler::assembleAudio(primary17, secondary4),
         DecodedVoiceAudio{{0x34, 0x12, 0xFF, 0x7C, 0xCF, 0x80}, 16000, 1, 3, 32561 / 32767.0f}},
        {"odd secondary", Assembler::assembleAudio(primaryChunk(0x00, 18), Bytes{0xFF, 0x7C, 0xCF}), std::nullopt},
        {"secondary without its prefix", Assembler::assembleAudio(primary17, Bytes{0xFF, 0x7C, 0xCE, 0x00}), std::nullopt},
        {"primary without its prefix", Assembler::assembleAudio(Bytes(17, 0xFF), secondary4), std::nullopt},
        {"no bytes", Assembler::makePCM16Audio(Bytes{}, 16000), std::nullopt},
        {"one byte", Assembler::makePCM16Audio(Bytes{0x01}, 16000), std::nullopt},
        {"-32768", Assembler::makePCM16Audio(Bytes{0x00, 0x80}, 16000), DecodedVoiceAudio{{0x00, 0x80}, 16000, 1, 1, 1.0f}},
        {"32767 and 1 at 48 kHz", Assembler::makePCM16Audio(Bytes{0xFF, 0x7F, 0x01, 0x00}, 48000),
         DecodedVoiceAudio{{0xFF, 0x7F, 0x01, 0x00}, 48000, 1, 2, 1.0f}},
        {"silence", Assembler::makePCM16Audio(Bytes{0x00, 0x00}, 16000), DecodedVoiceAudio{{0x00, 0x00}, 16000, 1, 1, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

}  // namespace
}  // namespace sondrift
