// The hub over the real services and the simulated seams: a scripted Bluetooth remote, the
// packet-logger capture running the fake tool on a capture made here, the remote's voice in the
// shared ring file, then the remote going away and a HID remote arriving.
#include "DashboardTestSupport.h"

#include <sondrift/testing/PacketLogCaptureWriter.h>
#include <sondrift/testing/RingFileTestSupport.h>
#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <sondrift/SharedAudioRingLayout.h>

#include <base/NotificationCenter.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using padquillsettings::RemoteAction;
namespace ring = sondrift::ring;

const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");

// Gives the position of the first match, or log.size() when the line is missing. A missing line
// therefore counts as older than any line that was found.
std::size_t indexOf(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<std::size_t>(std::ranges::find(log, line) - log.begin());
}

TEST(DashboardHeadlessIntegrationTest, EveryServiceWorksTogether) {
    testing::DashboardHarness harness;
    // 50 packets of a 440 Hz tone; both numbers come back in the checks on the log, the ring file
    // and the measured frequency.
    const std::vector<opus_test::Packet> opus = opus_test::encodeTone(440, 50);
    opus_test::CaptureWriter capture;
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 08 00");  // select down
    // Both button-up packets have the same bytes: they do not say which button was let go, so that
    // has to follow from the one held before.
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 00");  // and up
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 01");  // play/pause down
    capture.packet("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 00");  // and up
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 20 00");      // microphone down
    for (const auto& packet : opus) capture.voiceFrame(packet);
    capture.packet("40 20 09 00 05 00 04 00 1B 3A 00 00 00");  // microphone up
    const auto capturePath = harness.home.path() / "capture.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the fake tool reads it.
    std::ofstream(capturePath) << capture.text();
    harness.environment().packetLoggerSystem.environment["FAKE_CAPTURE"] = capturePath.string();

    // Only play/pause gets a binding. Select keeps its own behaviour, so the capture should give a
    // mouse click followed by a key press.
    harness.bindings->setAction(RemoteAction::shortcut(testing::commandShift4()), RemoteCommand::playPause, "global");
    harness.bluetooth.addPeripheral(pellucor_test::remotePeripheral(remoteID, "Siri Remote"));
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    harness.bluetooth.advertise(remoteID, {"Siri Remote", {"1812", "180F"}}, -61);
    harness.settle();
    EXPECT_EQ(dashboard.connectedBluetoothDeviceID(), remoteID);
    EXPECT_EQ(dashboard.siriRemoteBatteryLevel(), 100);

    dashboard.startPacketLoggerCapture();
    // The capture runs outside the manual clock, so this waits in real time. Each settle runs what
    // has reached the main thread, the sleep keeps the loop from spinning, and after 20 s the
    // assertion below reports the status it got stuck in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dashboard.packetLoggerStatus() != "PacketLogger capture ended" && std::chrono::steady_clock::now() < deadline) {
        harness.settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    harness.settle();
    ASSERT_EQ(dashboard.packetLoggerStatus(), "PacketLogger capture ended");
    EXPECT_EQ(dashboard.packetLoggerRemoteAddress(), std::nullopt);

    EXPECT_EQ(testing::posted(*harness.input),
              (std::vector<std::string>{"left down", "left up", "key 21 down 0x120000", "key 21 up 0x120000"}));
    const auto threads = harness.input->postingThreads();
    ASSERT_EQ(threads.size(), 4u);
    // The first two entries belong to the click; the shortcut's thread is not checked here.
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_NE(threads[0], std::this_thread::get_id()) << "the click is posted on the capture's thread";

    const std::vector<std::string> log = dashboard.liveEventLog();
    // The log counts all 50 frames, one more than the ring file holds, because the first is logged
    // but not heard.
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("Voice frame: "); }), 50);
    // Newest batch first; the lines of one batch in their order.
    const std::vector<std::string> order = {"Voice session ended", "Microphone (Hold) released", "Voice session started",
                                            "Microphone (Hold) pressed", "Play/Pause released", "Play/Pause pressed",
                                            "Select released", "Select pressed"};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_LT(indexOf(log, order[i]), indexOf(log, order[i + 1])) << order[i] << " is newer than " << order[i + 1];
    }
    // The loop cannot notice that the last line is missing, since log.size() would still compare
    // as older than the line before it.
    EXPECT_LT(indexOf(log, "Select pressed"), log.size());
    EXPECT_TRUE(dashboard.activePressedButtons().empty());

    const ring_test::Bytes file = ring_test::readFile(harness.audioRingFile);
    ASSERT_GE(file.size(), ring::headerSize);
    const std::uint64_t written = ring_test::word64(file, ring::writeFrameOffset);
    // 49 × 320 = 15680 frames; 320 frames are 20 ms at 16 kHz.
    EXPECT_EQ(written, 49u * 320u);  // the first packet of a capture is never heard
    const auto slice = harness.home.path() / "slice.raw";
    // Takes the samples from the end of the header up to where the next frame would go. That is
    // the whole recording as long as it has not gone round the ring.
    ring_test::writeFile(slice, ring_test::Bytes(file.begin() + ring::headerSize,
                                                 file.begin() + static_cast<std::ptrdiff_t>(ring::sampleOffset(written))));
    // Raw data has no header, so the rate, encoding, width and channel count have to be given. sox
    // writes its statistics to the error stream, hence the redirection.
    const auto stat = platform::testing::runCommand("sox -t raw -r 16000 -e signed-integer -b 16 -c 1 '" + slice.string() + "' -n stat 2>&1");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(stat.output, match, std::regex(R"(Rough\s+frequency:\s+(\d+))"))) << stat.output;
    // The rough frequency is an estimate, so anything from 420 to 460 passes.
    EXPECT_NEAR(std::stoi(match[1]), 440, 20) << stat.output;
    EXPECT_GT(dashboard.voiceCaptureLivePeakLevel(), 0.0f);

    // The remote goes while play/pause is held: its key-up is posted.
    harness.input->clear();
    // The same two bytes end the play/pause press in the capture above; here they arrive as a
    // value from the connected peripheral.
    harness.bluetooth.deliverValue(remoteID, pellucor_test::voiceHandle, std::vector<std::uint8_t>{0x00, 0x01});
    harness.settle();
    EXPECT_EQ(testing::posted(*harness.input), std::vector<std::string>{"key 21 down 0x120000"});
    harness.bluetooth.dropConnection(remoteID, std::string("Connection timed out"));
    harness.settle();
    EXPECT_EQ(testing::posted(*harness.input), (std::vector<std::string>{"key 21 down 0x120000", "key 21 up 0x120000"}));
    EXPECT_TRUE(dashboard.activePressedButtons().empty());

    // A HID remote appears: one connection record, one notification per snapshot.
    int notifications = 0;
    // The observer refers to a local counter and the default centre outlives the test, so it must
    // be removed before the test returns. Only non-fatal checks may stand between here and the
    // removal.
    const auto token = base::NotificationCenter::defaultCenter().addObserver("SiriRemoteConnectionStateChanged",
                                                                             [&](const base::Notification&) { ++notifications; });
    harness.ports->clear();
    dashboard.useConnectedRemote();
    harness.settle();
    // Starting brings one notification before any device has arrived; the arrival below brings the
    // second.
    EXPECT_EQ(notifications, 1);
    harness.hid.arrive({{"Product", std::string("Siri Remote")}, {"RegistryID", std::int64_t{7}}, {"VendorID", std::int64_t{76}},
                        {"ProductID", std::int64_t{0x0315}}, {"Transport", std::string("Bluetooth")}});
    harness.settle();
    EXPECT_EQ(dashboard.hidDevices().size(), 1u);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(harness.ports->count("recordSiriRemoteConnectedIfNeeded"), 1u);
    base::NotificationCenter::defaultCenter().removeObserver(token);

    std::cout << "Final live event log, newest first:\n";
    for (const std::string& line : dashboard.liveEventLog()) std::cout << "  " << line << "\n";
}

}  // namespace
}  // namespace mirelunefeature
