// From a recorded packet-logger capture to audio in the shared ring file, checked with sox.
#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <pellucor/PellucorService.h>

#include "OpusTestSupport.h"
#include "RingFileTestSupport.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

namespace sondrift {
namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonEvent;
using pellucor::RemoteButtonPhase;

const std::string remote = "AA:BB:CC:DD:EE:FF";

std::string hexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// A synthetic packet-logger capture: 54-character heads, then the packet's bytes.
class CaptureWriter {
public:
    void packet(const std::vector<std::uint8_t>& bytes) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "Dec 17 03:%02d:%02d.%03d", milliseconds_ / 60000 % 60, milliseconds_ / 1000 % 60, milliseconds_ % 1000);
        milliseconds_ += 20;
        std::string head = std::string(stamp) + "  RECV  " + remote;
        head.resize(54, ' ');
        text_ += head + " " + hexText(bytes) + "\n";
    }
    void packet(const std::string& hex) {
        std::vector<std::uint8_t> bytes;
        std::istringstream in(hex);
        std::string pair;
        while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
        packet(bytes);
    }
    // One Opus packet behind its length byte, in a 0x0036 notification's first ACL fragment and
    // as many continuing fragments as it needs.
    void voiceFrame(const opus_test::Packet& opus) {
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(opus.size())};
        frame.insert(frame.end(), opus.begin(), opus.end());
        constexpr std::size_t firstPart = 20;
        constexpr std::size_t continuationPart = 27;
        std::vector<std::uint8_t> start = {0x40, 0x20, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x1B, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00};
        start.insert(start.end(), frame.begin(), frame.begin() + firstPart);
        packet(start);
        for (std::size_t at = firstPart; at < frame.size(); at += continuationPart) {
            const std::size_t length = std::min(continuationPart, frame.size() - at);
            std::vector<std::uint8_t> continuation = {0x40, 0x10, static_cast<std::uint8_t>(length), 0x00};
            continuation.insert(continuation.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                                frame.begin() + static_cast<std::ptrdiff_t>(at + length));
            packet(continuation);
        }
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    int milliseconds_ = 0;
};

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    return output;
}

TEST(RemoteVoiceIntegrationTest, RecordedCaptureReachesTheRingFileAsA440HzTone) {
    const std::vector<opus_test::Packet> opus = opus_test::encodeTone(440, 50);
    CaptureWriter capture;
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 08 00");  // select down
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 00");  // and up
    capture.packet("40 20 09 00 05 00 04 00 1B 23 00 00 02");      // volume up down
    capture.packet("40 20 09 00 05 00 04 00 1B 23 00 00 00");      // and up
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 20 00");      // microphone down
    for (const auto& packet : opus) capture.voiceFrame(packet);
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 00 00");      // microphone up

    const std::vector<PellucorEvent> events = pellucor::PellucorService().decodeRecordedPacketLog(capture.text(), remote);

    std::vector<RemoteButtonEvent> buttons;
    std::vector<opus_test::Packet> frames;
    for (const PellucorEvent& event : events) {
        if (const auto* button = event.as<RemoteButtonEvent>()) buttons.push_back(*button);
        if (const auto* frame = event.as<pellucor::RemoteVoiceFrame>()) frames.push_back(frame->packetBytes());
    }
    using enum RemoteCommand;
    using enum RemoteButtonPhase;
    EXPECT_EQ(buttons, (std::vector<RemoteButtonEvent>{{select, pressed}, {select, released}, {volumeUp, pressed},
                                                       {volumeUp, released}, {microphoneHold, pressed}, {microphoneHold, released}}));
    ASSERT_EQ(frames, opus) << "every Opus packet comes out whole, in order";

    platform::testing::TemporaryDirectory folder;
    const auto ringPath = folder / "MireluneAudio.shared";
    OpusVoiceFrameDecoder decoder;
    SiriRemoteVirtualMicrophoneWriter writer(ringPath);
    writer.beginCapture();
    for (const auto& frame : frames) writer.append(decoder.decode(frame));
    writer.endCapture();
    EXPECT_EQ(writer.queuedByteCount(), 50 * 320 * 2);

    const ring_test::Bytes ring = ring_test::readFile(ringPath);
    const std::uint64_t written = ring_test::word64(ring, ring::writeFrameOffset);
    ASSERT_EQ(written, 50u * 320u);
    EXPECT_EQ(ring_test::word32(ring, ring::capturingOffset), 0u);
    const auto slice = folder / "slice.raw";
    ring_test::writeFile(slice, ring_test::Bytes(ring.begin() + ring::headerSize,
                                                 ring.begin() + static_cast<std::ptrdiff_t>(ring::sampleOffset(written))));

    const std::string report = run("sox -t raw -r 16000 -e signed-integer -b 16 -c 1 '" + slice.string() + "' -n stat");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(report, match, std::regex(R"(Rough\s+frequency:\s+(\d+))"))) << report;
    EXPECT_NEAR(std::stoi(match[1]), 440, 20) << report;
}

}  // namespace
}  // namespace sondrift
