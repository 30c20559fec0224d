// From a recorded packet-logger capture to audio in the shared ring file, checked with sox.
#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <pellucor/PellucorService.h>

#include <sondrift/testing/PacketLogCaptureWriter.h>
#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace sondrift {
namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonEvent;
using pellucor::RemoteButtonPhase;

const std::string remote = "AA:BB:CC:DD:EE:FF";

// Runs the command in a shell and returns what it printed, or an empty string when it cannot be
// started. Error output is merged in because sox prints its statistics there.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    // Lines longer than the buffer come in pieces, which the appending joins again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    return output;
}

TEST(RemoteVoiceIntegrationTest, RecordedCaptureReachesTheRingFileAsA440HzTone) {
    // Follows one second of sound through each stage: 50 packets of 320 samples make 16000 samples
    // at 16 kHz.
    const std::vector<opus_test::Packet> opus = opus_test::encodeTone(440, 50);
    opus_test::CaptureWriter capture(remote);
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 08 00");  // select down
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 00");  // and up
    capture.packet("40 20 09 00 05 00 04 00 1B 23 00 00 02");      // volume up down
    capture.packet("40 20 09 00 05 00 04 00 1B 23 00 00 00");      // and up
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 20 00");      // microphone down
    for (const auto& packet : opus) capture.voiceFrame(packet);
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 00 00");      // microphone up

    // The address must be the one the capture was written with, as it names the remote whose
    // traffic is wanted.
    const std::vector<PellucorEvent> events = pellucor::PellucorService().decodeRecordedPacketLog(capture.text(), remote);

    std::vector<RemoteButtonEvent> buttons;
    std::vector<opus_test::Packet> frames;
    // Sorts the events into two lists, each in its original order. Events of other kinds, such as
    // the start of a voice session, match neither test and are passed over.
    for (const PellucorEvent& event : events) {
        if (const auto* button = event.as<RemoteButtonEvent>()) buttons.push_back(*button);
        if (const auto* frame = event.as<pellucor::RemoteVoiceFrame>()) frames.push_back(frame->packetBytes());
    }
    using enum RemoteCommand;
    using enum RemoteButtonPhase;
    EXPECT_EQ(buttons, (std::vector<RemoteButtonEvent>{{select, pressed}, {select, released}, {volumeUp, pressed},
                                                       {volumeUp, released}, {microphoneHold, pressed}, {microphoneHold, released}}));
    // Stops the test on a mismatch, since the counts below assume exactly these 50 packets.
    ASSERT_EQ(frames, opus) << "every Opus packet comes out whole, in order";

    platform::testing::TemporaryDirectory folder;
    const auto ringPath = folder / "MireluneAudio.shared";
    OpusVoiceFrameDecoder decoder;
    SiriRemoteVirtualMicrophoneWriter writer(ringPath);
    writer.beginCapture();
    // The decoder keeps state between packets, so they are decoded and appended in the order they
    // were captured.
    for (const auto& frame : frames) writer.append(decoder.decode(frame));
    writer.endCapture();
    // 50 packets * 320 samples * 2 bytes = 32000 bytes, still reported after the capture has
    // ended.
    EXPECT_EQ(writer.queuedByteCount(), 50 * 320 * 2);

    const ring_test::Bytes ring = ring_test::readFile(ringPath);
    const std::uint64_t written = ring_test::word64(ring, ring::writeFrameOffset);
    ASSERT_EQ(written, 50u * 320u);
    EXPECT_EQ(ring_test::word32(ring, ring::capturingOffset), 0u);
    const auto slice = folder / "slice.raw";
    // Cuts out the samples from the end of the header up to the write counter. One contiguous
    // slice is enough because the ring is new and 16000 samples do not fill it, so nothing has
    // wrapped to its start.
    ring_test::writeFile(slice, ring_test::Bytes(ring.begin() + ring::headerSize,
                                                 ring.begin() + static_cast<std::ptrdiff_t>(ring::sampleOffset(written))));

    // Raw data carries no format, so rate, sample size and channel count are spelled out. A wrong
    // rate here would shift the measured frequency by the same factor.
    const std::string report = run("sox -t raw -r 16000 -e signed-integer -b 16 -c 1 '" + slice.string() + "' -n stat");
    std::smatch match;
    // The captured number is converted next, so a report without a frequency stops the test and is
    // printed.
    ASSERT_TRUE(std::regex_search(report, match, std::regex(R"(Rough\s+frequency:\s+(\d+))"))) << report;
    EXPECT_NEAR(std::stoi(match[1]), 440, 20) << report;
}

}  // namespace
}  // namespace sondrift
