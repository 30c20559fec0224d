#include <pellucor/PellucorService.h>
#include <pellucor/RecordedRemoteCaptureDecoder.h>

#include "PellucorTestSupport.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;
using enum keelbase::RemoteCommand;
using platform::testing::fixture;

// capture-lf.txt: a volume key of the remote, a select press and release of another remote, and
// a microphone session (its press on the all-zero address) with a whole frame and a split one.
const std::vector<PellucorEvent> remoteEvents = {
    pressed(volumeUp), released(volumeUp), started(), pressed(microphoneHold), frame("05 B8 11 22 33 44"),
    frame("09 B8 01 02 03 04 05 06 07 08"), ended(), released(microphoneHold)};

TEST(RecordedRemoteCaptureDecoderTest, EveryLineBreakGivesTheSameEvents) {
    for (const char* name : {"capture-lf.txt", "capture-crlf.txt", "capture-other-breaks.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RecordedRemoteCaptureDecoder(remote).decode(fixture(name)), remoteEvents);
    }
}

TEST(RecordedRemoteCaptureDecoderTest, WithoutAnAddressEveryRemoteIsDecoded) {
    std::vector<PellucorEvent> expected = remoteEvents;
    expected.insert(expected.begin() + 2, pressed(select));
    expected.push_back(released(select));
    EXPECT_EQ(RecordedRemoteCaptureDecoder().decode(fixture("capture-lf.txt")), expected);
    EXPECT_EQ(RecordedRemoteCaptureDecoder("").decode(fixture("capture-lf.txt")), expected);
}

TEST(RecordedRemoteCaptureDecoderTest, EmptyTextsGiveNoEvents) {
    for (const char* text : {"", "\n\n\r\n", "\xE2\x80\xA8\xC2\x85\x0B"}) EXPECT_TRUE(RecordedRemoteCaptureDecoder().decode(text).empty());
}

// The report parser lives in the decoder: a frame taken in at the end of one piece comes out in
// the next.
TEST(RecordedRemoteCaptureDecoderTest, PiecesDecodeAsTheWhole) {
    const std::string text = fixture("capture-lf.txt");
    const std::size_t cut = text.find("40 10 05 00");  // inside the split frame's line
    const std::size_t lineStart = text.rfind('\n', cut) + 1;
    RecordedRemoteCaptureDecoder decoder(remote);
    std::vector<PellucorEvent> events = decoder.decode(text.substr(0, lineStart));
    EXPECT_EQ(events.size(), 5u) << "the split frame is still pending";
    const auto rest = decoder.decode(text.substr(lineStart));
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_EQ(events, remoteEvents);
}

TEST(RecordedRemoteCaptureDecoderTest, DecodeLinesTakesLinesWithoutBreaks) {
    const std::vector<std::string> lines = {remote + " RECV 08 00", remote + " RECV 00 00"};
    RecordedRemoteCaptureDecoder decoder(remote);
    EXPECT_EQ(decoder.decodeLines(lines), (std::vector<PellucorEvent>{pressed(select), released(select)}));
}

TEST(RecordedRemoteCaptureDecoderTest, ServiceStartsEveryCallAfresh) {
    const PellucorService service;
    const std::string text = fixture("capture-lf.txt");
    // Left pending in a kept decoder, the first frame start of a second pass would flush nothing.
    const std::string unfinished = text.substr(0, text.find("40 10 05 00"));
    EXPECT_EQ(service.decodeRecordedPacketLog(unfinished, remote), service.decodeRecordedPacketLog(unfinished, remote));
    EXPECT_EQ(service.decodeRecordedPacketLog(text, remote), remoteEvents);
    EXPECT_EQ(service.decodeRecordedPacketLog(text, remote), remoteEvents);
}

TEST(RecordedRemoteCaptureDecoderTest, SnapshotIsConstant) {
    const PellucorSnapshot snapshot = PellucorService().makeSnapshot();
    EXPECT_EQ(snapshot, PellucorService().makeSnapshot());
    std::vector<std::string> findings, workstreams;
    for (const auto& finding : snapshot.findings) findings.push_back(finding.id + ": " + finding.title);
    for (const auto& workstream : snapshot.workstreams)
        workstreams.push_back(workstream.id + ": " + workstream.title + " (" + std::string(base::rawValue(workstream.status)) + ")");
    EXPECT_EQ(findings, (std::vector<std::string>{"voice-boundaries: Voice session boundaries are already observable",
                                                  "opus: Voice payloads decode as 16 kHz Opus",
                                                  "packetlogger: PacketLogger is the best current development adapter"}));
    EXPECT_EQ(workstreams, (std::vector<std::string>{"fixtures: Recorded fixtures (ready)",
                                                     "ble: Direct BLE transport (investigating)",
                                                     "pairing: Reconnect and recovery (ready)"}));
}

}  // namespace
}  // namespace pellucor
