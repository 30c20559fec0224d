// One spoken automation from the remote's microphone to its finished script, over the real road:
// the replayed capture says "rename these files", the batch speech service on this machine hears
// it, the request routes to script automation, the model proposes a script, the proposal waits
// although the script section asks for no confirmation, the remote's select confirms it, bash
// runs it in the embedded terminal, and back dismisses the completed console.
#include "AutomationTestSupport.h"
#include "FakeAgentTools.h"
#include "ReplayedVoiceCapture.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>

namespace mirelunefeature::testing {
namespace {

using keelbase::RemoteCommand;
using keelbase::VoiceCaptureStage;
using Method = keelbase::AIAutomationMethod;

// Serves both as the speech service's answer and as the transcript expected in the proposal and in
// the history.
constexpr const char* spokenRequest = "rename these files";
const base::UUID automationRemoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEE01");

class AutomationEndToEndIntegrationTest : public ::testing::Test {
protected:
    AutomationEndToEndIntegrationTest() : shell_("SHELL", "/bin/bash") {}

    // Speech service, capture, key binding and peripheral are set up before the dashboard is first
    // asked for. The remote advertises itself only after a settle(), and the second settle() lets
    // the dashboard take in that discovery. Tests add their fake tools before this call and queue
    // the model's answers after it.
    void startDashboard(const std::string& spoken = spokenRequest) {
        service.emplace(server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test", spoken);
        prepareReplayedCapture(harness, spoken, true);
        // Bound to auto_, so the spoken words and not the key decide which method is used.
        harness.bindings->setAction(padquillsettings::RemoteAction::aiAutomation(Method::auto_), RemoteCommand::microphoneHold, "global");
        harness.bluetooth.addPeripheral(pellucor_test::remotePeripheral(automationRemoteID, "Siri Remote"));
        dashboard = &fixture.dashboard();
        selectFakeCloudProvider(*dashboard, server);
        harness.settle();
        harness.bluetooth.advertise(automationRemoteID, {"Siri Remote", {"1812", "180F"}}, -61);
        harness.settle();
    }

    // Moves time and the capture on until `done`.
    void runUntil(const std::function<bool()>& done) {
        // Each poll runs the queued work, then moves the scheduler by 0.05 seconds, for at most 30
        // seconds of real time. A failed ASSERT leaves only this helper and not the calling test,
        // which is why the callers assert the stage again afterwards.
        ASSERT_TRUE(platform::testing::eventually(
            [&] {
                harness.settle();
                harness.scheduler.advance(platform::Duration{0.05});
                return done();
            },
            platform::testing::processEvents, std::chrono::seconds(30)))
            << dashboard->packetLoggerStatus() << " / stage " << dashboard->sonatraExecutionState().stage.value.index();
    }
    const VoiceCaptureStage& stage() const { return dashboard->sonatraExecutionState().stage; }
    // Sends both phases, so that no button is left held down for the next press.
    void press(RemoteCommand command) {
        dashboard->handleSonatraButtonLockout(command, pellucor::RemoteButtonPhase::pressed);
        dashboard->handleSonatraButtonLockout(command, pellucor::RemoteButtonPhase::released);
    }

    AutomationDashboard fixture;
    DashboardHarness& harness = fixture.harness;
    // Null until startDashboard() has run; stage(), press() and runUntil() all dereference it.
    MireluneDashboardModel* dashboard = nullptr;
    // Declared before the service that is built on it, so it is destroyed after that service.
    sonatra::testing::FakeHttpServer server;
    std::optional<sonatra::testing::BatchTranscriptionServiceFake> service;

private:
    platform::testing::ScopedEnvironment shell_;
};

TEST_F(AutomationEndToEndIntegrationTest, ASpokenRequestBecomesAConfirmedScriptInTheEmbeddedTerminal) {
    startDashboard();
    // Switches confirmation off for scripts, yet the proposal must still wait.
    fixture.updateSection(Method::scriptAutomation, [](auto& section) { section.requiresConfirmation = false; });
    // The exit code 3 is deliberate: a script that ends with an error still counts as completed,
    // and the code is kept in the history.
    fixture.answerScript(R"({"title":"t","command":"sh \"$SCRIPT\"","script":"echo hi; exit 3"})");
    dashboard->startPacketLoggerCapture();
    // Waiting for Failed as well ends the poll at once when something goes wrong, rather than at
    // the time limit. The assertion after it tells the two apart.
    runUntil([&] { return stage().is<VoiceCaptureStage::AwaitingAutomationConfirmation>() || stage().is<VoiceCaptureStage::Failed>(); });
    ASSERT_TRUE(stage().is<VoiceCaptureStage::AwaitingAutomationConfirmation>());

    const auto& pending = dashboard->pendingAIAutomationProposal();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->method, Method::scriptAutomation);
    EXPECT_EQ(pending->recognizedText, spokenRequest);
    // The mend: nothing runs before the user said so.
    for (int i = 0; i < 10; ++i) harness.scheduler.advance(platform::Duration{0.2});
    // The loop has moved the clock by 10 × 0.2 = 2 seconds, enough for a delayed start to show up
    // in one of the three checks that follow: an executor run, a terminal session or a script
    // file.
    harness.settle();
    EXPECT_TRUE(fixture.executor->runs.empty());
    EXPECT_FALSE(dashboard->activeGhosttyTerminalSession());
    EXPECT_TRUE(AutomationDashboard::automationFiles().empty());

    press(RemoteCommand::select);
    runUntil([&] { return stage().is<VoiceCaptureStage::AutomationCompleted>() || stage().is<VoiceCaptureStage::Failed>(); });
    ASSERT_TRUE(stage().is<VoiceCaptureStage::AutomationCompleted>());
    ASSERT_TRUE(dashboard->activeGhosttyTerminalSession());
    // The session outlives the script, so its output can still be read in the completed stage.
    EXPECT_NE(dashboard->activeGhosttyTerminalSession()->copyableText().find("hi"), std::string::npos);

    // Reads from the store and not from the dashboard's list, which shows that the entry was
    // really saved.
    const auto stored = dashboard->voiceOperationHistoryStore()->loadEntries(10, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, keelbase::VoiceOperationHistoryKind::aiAutomation);
    EXPECT_EQ(stored[0].automationExitCode, 3);
    EXPECT_EQ(stored[0].originalTranscript, spokenRequest);
    ASSERT_TRUE(stored[0].audioRecordingFilename);
    // The history holds only a file name; the store turns it into a path and may give none, hence
    // the check before the file is opened.
    const auto recording = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*stored[0].audioRecordingFilename);
    ASSERT_TRUE(recording && std::filesystem::exists(*recording));
    EXPECT_EQ(soundFormat(*recording), "16000\n1\n16\n");

    press(RemoteCommand::back);
    EXPECT_EQ(dashboard->sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_FALSE(dashboard->activeGhosttyTerminalSession());
}

// The counterpart of the script case: with confirmation switched off, a computer use request goes
// on to its run without any press.
TEST_F(AutomationEndToEndIntegrationTest, ASpokenComputerUseRequestRunsAtOnceThroughTheAgent) {
    FakeAgentTools tools(harness);
    const sonatra::testing::StubMCPServer toolServer(FakeAgentTools::clickServerTable());
    tools.addComputerUseTool("Finder", 0, &toolServer);
    startDashboard("open mail");
    fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    fixture.answerInstruction("Open Mail.");
    // Answers are used in the order they were queued: first the proposed instruction, then the
    // agent's decisions.
    for (const std::string& decision : FakeAgentTools::clickThenFinish()) fixture.answerInstruction(decision);
    dashboard->startPacketLoggerCapture();
    // Unlike runUntil(), this poll leaves the scheduler alone. The success message gives way to
    // the idle state as scheduler time passes, so with the clock standing still it is there to be
    // checked.
    ASSERT_TRUE(platform::testing::eventually(
        [&] {
            harness.settle();
            return dashboard->sonatraAutomationSuccessMessage() || stage().is<VoiceCaptureStage::Failed>();
        },
        platform::testing::processEvents, std::chrono::seconds(30)));
    EXPECT_EQ(dashboard->sonatraAutomationSuccessMessage(), "Success");
    EXPECT_FALSE(dashboard->pendingAIAutomationProposal());
    // The last call to the tool is the one that starts its tool server, after the readiness probe.
    EXPECT_EQ(tools.log("open-computer-use").back(), "mcp");
    // Two seconds later the success display has ended by itself and the dashboard is idle, with no
    // dismissal.
    harness.scheduler.advance(platform::Duration{2});
    harness.settle();
    EXPECT_EQ(dashboard->sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    const auto stored = dashboard->voiceOperationHistoryStore()->loadEntries(10, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].automationMethod, Method::computerUse);
    EXPECT_EQ(stored[0].automationExitCode, 0);
}

}  // namespace
}  // namespace mirelunefeature::testing
