#include <pellucor/SiriRemoteReportParser.h>

#include "PellucorTestSupport.h"

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;
using enum keelbase::RemoteCommand;

struct State {
    std::uint16_t mask = 0;
    bool collecting = false;
    std::string pending;  // hexadecimal
    std::optional<keelbase::RemoteCommand> waiting;  // last1B23Command
};

struct Case {
    const char* name;
    std::vector<std::string> payloads;  // fed in order to one parser
    std::vector<PellucorEvent> events;  // all of them, in order
    State after;
};

// Packets of the remote as the packet logger shows them.
const std::string volumeUpPress = "40 20 09 00 05 00 04 00 1B 23 00 00 02";
const std::string volumeDownPress = "40 20 09 00 05 00 04 00 1B 23 00 00 04";
const std::string handle23Release = "40 20 09 00 05 00 04 00 1B 23 00 00 00";
const std::string microphonePress = "40 20 09 00 05 00 04 00 1B 3A 00 20 00";
const std::string microphoneRelease = "40 20 09 00 05 00 04 00 1B 3A 00 00 00";
const std::string sessionStart = "40 20 09 00 05 00 04 00 1B 23 00 00 10";
const std::string sessionEnd = "40 20 09 00 05 00 04 00 1B 23 00 10 00";
const std::string frameStart = "40 20 11 00 0D 00 04 00 1B 36 00 00 00 00 00 05 B8 11 22 33 44";
const std::string firstFragment = "40 20 10 00 11 00 04 00 1B 36 00 00 00 00 00 09 B8 01 02 03";
const std::string continuation = "40 10 05 00 04 05 06 07 08";
const std::string wholeSplitFrame = "09 B8 01 02 03 04 05 06 07 08";

const Case cases[] = {
    // Button masks, walked in row order.
    {"select, up, releases and the FB form",
     {"08 00", "08 02", "00 02", "08 00", "FB 00 00 00"},
     {pressed(select), pressed(up), released(select), pressed(select), released(up), released(select)},
     {0x0000}},
    {"01 FB form presses the microphone", {"01 FB 20 00 00 00"}, {pressed(microphoneHold)}, {0x2000, true}},
    {"non-zero byte behind an FB mask", {"FB 01 00 00 00 07"}, {}, {}},
    {"mask inside a handle 0x0015 notification", {"40 20 0A 00 06 00 04 00 1B 15 00 FB 00 01"}, {pressed(playPause)}, {0x0001}},
    {"01 FB mask inside a handle 0x0015 notification", {"40 20 0B 00 07 00 04 00 1B 15 00 01 FB 40 00"}, {pressed(back)}, {0x4000}},
    {"the same mask twice", {"00 08", "00 08"}, {pressed(down)}, {0x0008}},
    {"unused mask bits", {"00 E0", "00 00"}, {}, {0x0000}},
    {"unused bits stay the last mask", {"00 E0"}, {}, {0x00E0}},
    {"empty payload", {""}, {}, {}},

    // Keys on handle 0x0023.
    {"volume up pressed, released, release again",
     {volumeUpPress, handle23Release, handle23Release},
     {pressed(volumeUp), released(volumeUp)},
     {}},
    {"release with no waiting button", {handle23Release}, {}, {}},
    {"two presses, one release", {volumeUpPress, volumeDownPress, handle23Release},
     {pressed(volumeUp), pressed(volumeDown), released(volumeDown)}, {}},
    {"select through handle 0x0023", {"40 20 09 00 05 00 04 00 1B 23 00 03 00"}, {pressed(select)}, {0, false, "", select}},
    {"a waiting press stays", {volumeDownPress}, {pressed(volumeDown)}, {0, false, "", volumeDown}},
    {"start marker beats the volume key", {"1B 23 00 00 10 1B 23 00 00 02"}, {started()}, {0, true}},

    // Voice sessions and frames.
    {"microphone session with one frame",
     {microphonePress, frameStart, microphoneRelease},
     {started(), pressed(microphoneHold), frame("05 B8 11 22 33 44"), ended(), released(microphoneHold)},
     {}},
    {"frame start is held until the next one", {microphonePress, frameStart}, {started(), pressed(microphoneHold)},
     {0, true, "05 B8 11 22 33 44"}},
    {"frame split over a start and a continuation", {microphonePress, firstFragment, continuation},
     {started(), pressed(microphoneHold)}, {0, true, wholeSplitFrame}},
    {"continuation bytes beyond the frame are dropped", {sessionStart, firstFragment, "40 10 07 00 04 05 06 07 08 09 0A"},
     {started()}, {0, true, wholeSplitFrame}},
    {"split frame emitted at the next frame start", {microphonePress, firstFragment, continuation, frameStart},
     {started(), pressed(microphoneHold), frame(wholeSplitFrame)}, {0, true, "05 B8 11 22 33 44"}},
    {"split frame emitted at the session end", {sessionStart, firstFragment, continuation, sessionEnd},
     {started(), frame(wholeSplitFrame), ended()}, {}},
    {"incomplete frame dropped at the end", {microphonePress, firstFragment, microphoneRelease},
     {started(), pressed(microphoneHold), ended(), released(microphoneHold)}, {}},
    {"frame start while not collecting starts a session", {frameStart}, {started()}, {0, true, "05 B8 11 22 33 44"}},
    {"frame start behind one leading byte", {"FF " + frameStart}, {started()}, {0, true, "05 B8 11 22 33 44"}},
    {"frame start six bytes into the value",
     {"40 20 0F 00 0B 00 04 00 52 36 00 00 00 00 00 00 00 03 B8 01 02 03 04", sessionEnd},
     {started(), frame("03 B8 01 02"), ended()},
     {}},
    {"continuation with nothing pending", {sessionStart, continuation}, {started()}, {0, true}},
    {"FB 10 00 00 00 while collecting is voice data", {sessionStart, frameStart.substr(0, frameStart.size() - 3), "FB 10 00 00 00"},
     {started()}, {0, true, "05 B8 11 22 33 00"}},
    {"FB 10 00 00 00 while not collecting is power", {"FB 10 00 00 00"}, {pressed(power)}, {0x1000}},
    {"repeated start marker discards the partial frame", {sessionStart, frameStart, sessionStart}, {started(), started()},
     {0, true}},
    {"end marker while not collecting", {sessionEnd}, {ended()}, {}},
    {"microphone press marker while collecting", {sessionStart, microphonePress}, {started()}, {0, true}},
    {"microphone release marker while not collecting", {microphoneRelease}, {}, {}},
    {"microphone through a mask flushes at release", {"01 FB 20 00 00 00", frameStart, "01 FB 00 00 00 00"},
     {pressed(microphoneHold), frame("05 B8 11 22 33 44"), released(microphoneHold)}, {}},
    {"microphone press in a mask discards the pending frame", {sessionStart, frameStart, "01 FB 20 00 00 00", sessionEnd},
     {started(), pressed(microphoneHold), ended()}, {0x2000}},
};

TEST(SiriRemoteReportParserTest, PayloadSequences) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiriRemoteReportParser parser;
        std::vector<PellucorEvent> events;
        for (const std::string& payload : c.payloads) {
            auto produced = parser.ingestPayload(hex(payload));
            events.insert(events.end(), produced.begin(), produced.end());
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(parser.lastButtonMask(), c.after.mask);
        EXPECT_EQ(parser.isCollectingVoice(), c.after.collecting);
        EXPECT_EQ(parser.pendingVoiceFrameBytes(), hex(c.after.pending));
        EXPECT_EQ(parser.last1B23Command(), c.after.waiting);
    }
}

TEST(SiriRemoteReportParserTest, PacketsGiveWhatTheirPayloadsGive) {
    SiriRemoteReportParser byPacket;
    SiriRemoteReportParser byPayload;
    for (const std::string& payload : {microphonePress, firstFragment, continuation, sessionEnd}) {
        EXPECT_EQ(byPacket.ingest(PellucorPacket{hex(payload), "line"}), byPayload.ingestPayload(hex(payload)));
        EXPECT_EQ(byPacket, byPayload);
    }
}

}  // namespace
}  // namespace pellucor
