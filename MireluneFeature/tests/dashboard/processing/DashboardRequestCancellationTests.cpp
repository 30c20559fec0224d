#include "VoiceRequestTestSupport.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/runtime/SonatraError.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using testing::DashboardHarness;

class DashboardRequestCancellationTest : public ::testing::Test {
protected:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

TEST_F(DashboardRequestCancellationTest, WithNothingActiveTheCallIsSilent) {
    harness.settle();
    const keelbase::SonatraExecutionState before = dashboard.sonatraExecutionState();
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    harness.ports->clear();
    dashboard.cancelActiveVoiceRequest();
    platform::testing::processEvents();
    EXPECT_TRUE(harness.ports->calls().empty());
    EXPECT_TRUE(spy.signals.empty());
    EXPECT_EQ(dashboard.sonatraExecutionState(), before);
}

TEST_F(DashboardRequestCancellationTest, ARunningSelectionRewriteIsAllThatIsCancelled) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.set_activeSelectedTextPromptProcessingID("polish");
    harness.ports->clear();

    dashboard.cancelActiveVoiceRequest();

    EXPECT_EQ(harness.ports->calls(), std::vector<std::string>{"result cancelSelectedTextPromptProcessing true"});
    EXPECT_EQ(dashboard.activeSonatraRequestID(), id);
    EXPECT_TRUE(dashboard.isSonatraCapturing());
}

TEST_F(DashboardRequestCancellationTest, ARecordingFromTheRemoteEndsWithoutATrace) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription(),
                                                         VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.set_isSiriRemoteMicrophoneCaptureActive(true);
    dashboard.set_voiceCaptureOverlayInputSource(VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.setVoiceCaptureTextInjectionTarget(TextInputInjection::TargetApplication{4242, "org.example.Editor"});
    dashboard.set_sonatraCaptureFrames({testing::constantFrame(320)});
    dashboard.set_rawOutputCaptureArmed(true);
    dashboard.set_isLocalModelInitializing(true);
    dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("earlier"));
    dashboard.set_activeRemoteTranscriptionCommand(keelbase::RemoteCommand::microphoneHold);
    dashboard.audioCaptureController().beginSiriRemoteMicrophoneCapture();
    harness.settle();
    ASSERT_TRUE(dashboard.audioCaptureController().isCapturing());
    harness.ports->clear();

    dashboard.cancelActiveVoiceRequest();

    EXPECT_FALSE(dashboard.activeSonatraRequestID());
    EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
    EXPECT_FALSE(dashboard.voiceCaptureOverlayInputSource());
    EXPECT_FALSE(dashboard.voiceCaptureTextInjectionTarget());
    EXPECT_TRUE(dashboard.sonatraCaptureFrames().empty());
    EXPECT_FALSE(dashboard.rawOutputCaptureArmed());
    EXPECT_FALSE(dashboard.activeRemoteTranscriptionCommand());
    EXPECT_FALSE(dashboard.sonatraErrorPresentation());
    EXPECT_TRUE(dashboard.isLocalModelInitializing()) << "a model that loads keeps loading";
    EXPECT_EQ(harness.ports->callsStartingWith("overlay"),
              (std::vector<std::string>{"overlay syncVoiceCaptureOverlay 3.0", "overlay syncSonatraErrorOverlay"}));
    EXPECT_EQ(dashboard.voiceCoordinator().currentState(), keelbase::SonatraExecutionState::idle());

    harness.settle();
    EXPECT_FALSE(dashboard.audioCaptureController().isCapturing());
    EXPECT_TRUE(dashboard.liveEventLog().empty());
    EXPECT_TRUE(dashboard.voiceOperationHistoryStore()->loadEntries(10, 0).empty());

    dashboard.failSonatraRequest(id, sonatra::SonatraError::requestMismatch());
    EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle()) << "a late failure finds nothing to fail";
    EXPECT_FALSE(dashboard.sonatraErrorPresentation());
}

TEST_F(DashboardRequestCancellationTest, ARequestArmedRightAfterACancellationIsNotDroppedByIt) {
    testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.cancelActiveVoiceRequest();
    const base::UUID next = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    harness.settle();
    EXPECT_EQ(dashboard.voiceCoordinator().currentState().stage, VoiceCaptureStage::recording(next, VoiceCapturePurpose::transcription()));
    EXPECT_NO_THROW(dashboard.voiceCoordinator().finishRecording(next));
}

TEST_F(DashboardRequestCancellationTest, AnAutoRunIsEndedThroughTheComputerUseClient) {
    const auto tool = harness.home.path() / ".local/bin/open-computer-use";
    std::filesystem::create_directories(tool.parent_path());
    const auto started = harness.home.path() / "call-started";
    std::ofstream(tool) << "#!/bin/sh\n[ \"$1\" = call ] && : > " << started.string() << " && exec sleep 41.25\nexit 0\n";
    std::filesystem::permissions(tool, std::filesystem::perms(0755));
    keelbase::AutomationProposal proposal{.id = base::UUID::random(), .proposedInstruction = R"([{"tool": "wait"}])"};
    std::optional<keelbase::AutomationExecutionResult> result;
    [](keelbase::AutomationProposal proposal, std::optional<keelbase::AutomationExecutionResult>& result) -> QCoro::Task<void> {
        result = co_await sonatra::ProcessComputerUseAutomationClient().run(proposal);
    }(proposal, result);
    // Cancelled only once the run's process is there to end: the client registers it on this
    // thread as it starts it, so by the time the loop sees the mark it can be found.
    ASSERT_TRUE(platform::testing::eventually([&] { return std::filesystem::exists(started); }, platform::testing::processEvents));

    const base::UUID requestID = base::UUID::random();
    dashboard.voiceCoordinator().beginRecording(requestID, VoiceCapturePurpose::aiAutomation());
    dashboard.voiceCoordinator().awaitAutomationConfirmation(requestID, "wait");
    dashboard.voiceCoordinator().startAutomation(requestID);
    dashboard.set_activeSonatraRequestID(requestID);
    dashboard.set_sonatraExecutionState(dashboard.voiceCoordinator().currentState());
    dashboard.set_activeCUAExecutionID(proposal.id);
    dashboard.set_activeAIAutomationMethod(keelbase::AIAutomationMethod::auto_);
    dashboard.cancelActiveVoiceRequest();

    ASSERT_TRUE(platform::testing::eventually([&] { return result.has_value(); }, platform::testing::processEvents));
    EXPECT_EQ(result->exitCode, SIGTERM);
    EXPECT_FALSE(dashboard.activeCUAExecutionID());
    EXPECT_EQ(dashboard.voiceCoordinator().currentState(), keelbase::SonatraExecutionState::idle());
}

}  // namespace
}  // namespace mirelunefeature
