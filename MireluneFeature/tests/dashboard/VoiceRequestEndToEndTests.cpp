// One voice request from the remote's microphone to the finished text, over the real road: the
// packet-logger capture runs a tool here that plays a capture made from espeak-ng speech (press,
// Opus voice frames, release, paced like the remote), the dashboard decodes it, checks for
// speech, sends it to a batch speech service on this machine and hands the text on; the
// history keeps the recording. A copy of that recording is left in the build tree's demo folder.
#include "ReplayedVoiceCapture.h"
#include "SpokenClips.h"
#include "VoiceRequestTestSupport.h"

#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <mirelunefeature/dashboard/VoiceRequestTimings.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;
using keelbase::RemoteCommand;
using keelbase::VoiceCaptureStage;
using padquillsettings::RemoteAction;

using testing::spokenText;
const base::UUID endToEndRemoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");

class VoiceRequestEndToEndIntegrationTest : public ::testing::Test {
protected:
    void prepareCapture(bool speech) { testing::prepareReplayedCapture(harness, spokenText, speech); }

    void startDashboard() {
        harness.bindings->setAction(RemoteAction::transcription(), RemoteCommand::microphoneHold, "global");
        harness.bluetooth.addPeripheral(pellucor_test::remotePeripheral(endToEndRemoteID, "Siri Remote"));
        dashboard = &harness.dashboard();
        testing::selectFakeCloudProvider(*dashboard, server);
        harness.settle();
        harness.bluetooth.advertise(endToEndRemoteID, {"Siri Remote", {"1812", "180F"}}, -61);
        harness.settle();
        stageWatch = QObject::connect(dashboard, &MireluneDashboardModel::changed, [this](DashboardProperty property) {
            if (property != DashboardProperty::sonatraExecutionState) return;
            static constexpr const char* names[] = {"idle", "recording", "transcribing", "processing", "awaiting", "running", "completed", "failed"};
            const char* name = names[dashboard->sonatraExecutionState().stage.value.index()];
            if (stages.empty() || stages.back() != name) stages.push_back(name);
        });
    }

    // Runs the capture through and waits until the request it made has ended.
    void runCapture() {
        dashboard->startPacketLoggerCapture();
        const auto ended = [&] { return dashboard->packetLoggerStatus() == "PacketLogger capture ended"; };
        ASSERT_TRUE(platform::testing::eventually(
            [&] {
                harness.settle();
                harness.scheduler.advance(platform::Duration{0.05});
                return ended() && !stages.empty() && !dashboard->activeSonatraRequestID() &&
                       (stages.back() == std::string("idle") || stages.back() == std::string("failed"));
            },
            platform::testing::processEvents, std::chrono::seconds(30)))
            << dashboard->packetLoggerStatus();
        harness.settle();
    }

    void TearDown() override { QObject::disconnect(stageWatch); }

    testing::DashboardHarness harness;
    MireluneDashboardModel* dashboard = nullptr;
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            spokenText};
    std::vector<std::string> stages;
    QMetaObject::Connection stageWatch;
};

TEST_F(VoiceRequestEndToEndIntegrationTest, SpeechFromTheRemoteBecomesTheTextAndAHistoryRecording) {
    prepareCapture(true);
    startDashboard();
    ::testing::internal::CaptureStdout();
    runCapture();
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(stages, (std::vector<std::string>{"recording", "transcribing", "processing", "idle"}));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto parts = sonatra::testing::decodeMultipart(server.requests().back());
    const fs::path uploaded = harness.home.path() / "uploaded.wav";
    std::ofstream(uploaded, std::ios::binary) << sonatra::testing::formField(parts, "file").value_or("");
    EXPECT_EQ(testing::soundFormat(uploaded), "16000\n1\n16\n");

    ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
    EXPECT_EQ(harness.voiceSeams->deliveries[0].text, spokenText);
    EXPECT_EQ(harness.voiceSeams->deliveries[0].mode, mireluneoverlays::TranscriptionResultPresentation::Mode::transcription);
    const auto& log = dashboard->liveEventLog();
    EXPECT_NE(std::ranges::find(log, std::string("Transcription completed: ") + spokenText), log.end());

    const auto stored = dashboard->voiceOperationHistoryStore()->loadEntries(10, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].originalTranscript, spokenText);
    EXPECT_EQ(stored[0].finalText, spokenText);
    ASSERT_TRUE(stored[0].audioRecordingFilename);
    const auto recording = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*stored[0].audioRecordingFilename);
    ASSERT_TRUE(recording && fs::exists(*recording));
    EXPECT_EQ(fs::status(*recording).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << "the recording is the user's alone";
    for (const auto& file : fs::directory_iterator(recording->parent_path())) EXPECT_EQ(file.path().extension(), ".wav");
    EXPECT_EQ(testing::soundFormat(*recording), "16000\n1\n16\n");
    EXPECT_GT(std::stod(testing::runChecked("soxi -D '" + recording->string() + "'")), 1.0);

    // The road's stamps, once, in the road's order, with the capture queue's part; no word of the text.
    std::vector<std::string> timingLines;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("VoiceRequestTimings:") != std::string::npos) timingLines.push_back(line);
    ASSERT_EQ(timingLines.size(), 1u) << output;
    for (const char* word : {"hello", "from", "remote"}) EXPECT_EQ(timingLines[0].find(word), std::string::npos) << timingLines[0];
    const auto timings = parseVoiceRequestTimingsLine(timingLines[0].substr(std::string_view("MireluneDebug: ").size()));
    ASSERT_TRUE(timings) << timingLines[0];
    const std::optional<double> road[] = {timings->released,           timings->drained,       timings->collected,
                                          timings->processingStarted,  timings->recognitionStarted, timings->recognitionEnded,
                                          timings->cleanupStarted,     timings->cleanupEnded,  timings->deliveryStarted,
                                          timings->delivered,          timings->stored};
    for (std::size_t i = 0; i < std::size(road); ++i) {
        ASSERT_TRUE(road[i]) << "stage " << i << ": " << timingLines[0];
        if (i > 0) {
            EXPECT_LE(*road[i - 1], *road[i]) << "stage " << i << ": " << timingLines[0];
        }
    }
    ASSERT_TRUE(timings->capture) << timingLines[0];
    EXPECT_GT(timings->capture->decodedFrames, 10) << timingLines[0];
    EXPECT_LE(timings->capture->drainedFrames, timings->capture->decodedFrames);

    const fs::path demo = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "demo";
    fs::create_directories(demo);
    fs::copy_file(*recording, demo / "voice-request.wav", fs::copy_options::overwrite_existing);
}

TEST_F(VoiceRequestEndToEndIntegrationTest, ASilentRecordingEndsWithNoSpeechAndSendsNothing) {
    prepareCapture(false);
    startDashboard();
    runCapture();

    EXPECT_EQ(stages, (std::vector<std::string>{"recording", "transcribing", "idle"}));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
    const auto stored = dashboard->voiceOperationHistoryStore()->loadEntries(10, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].failureStatus, keelbase::VoiceOperationHistoryFailureStatus::noSpeechDetected("No speech detected"));
}

}  // namespace
}  // namespace mirelunefeature
