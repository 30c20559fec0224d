#include "VoiceRequestTestSupport.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/testing/FakeRealtimeTranscription.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using testing::DashboardHarness;

class DashboardRequestEndingTest : public ::testing::Test {
protected:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();

    void addPrompt(const std::string& id, const std::string& name) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        keelbase::TranscriptionPrompt prompt;
        prompt.id = id;
        prompt.displayName = name;
        settings.prompts.push_back(prompt);
        dashboard.set_sonatraSettings(settings);
    }
    std::vector<keelbase::VoiceOperationHistoryEntry> storedEntries() {
        return dashboard.voiceOperationHistoryStore()->loadEntries(100, 0);
    }
};

TEST_F(DashboardRequestEndingTest, AFailureLogsItsLabelByThePurposeTheStageCarried) {
    addPrompt("polish", "Polish");
    struct Case {
        const char* name;
        VoiceCapturePurpose purpose;
        std::string line;
    };
    const Case cases[] = {
        {"speech test", VoiceCapturePurpose::transcriptionTest(), "Transcription test failed: Missing model."},
        {"transcription", VoiceCapturePurpose::transcription(), "Transcription failed: Missing model."},
        {"prompt request without a prompt", VoiceCapturePurpose::promptPostProcessing(), "Transcription failed: Missing model."},
        {"prompt request", VoiceCapturePurpose::promptPostProcessing("polish"), "Transcription (Polish) failed: Missing model."},
        {"prompt deleted meanwhile", VoiceCapturePurpose::promptPostProcessing("gone"), "Transcription failed: Missing model."},
        {"automation", VoiceCapturePurpose::aiAutomation(), "AI Automation failed: Missing model."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::UUID id = testing::startRecordingRequest(dashboard, c.purpose);
        dashboard.failSonatraRequest(id, sonatra::SonatraProviderError::missingModel());
        EXPECT_EQ(dashboard.liveEventLog().front(), c.line);
        EXPECT_EQ(dashboard.sonatraExecutionState().stage, VoiceCaptureStage::failed(id, "Missing model."));
        EXPECT_EQ(dashboard.sonatraExecutionState().lastError, "Missing model.");
        EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), "Missing model.");
        EXPECT_EQ(dashboard.sonatraErrorPresentation(), mireluneoverlays::SonatraErrorPresentation("Missing model."));
        EXPECT_FALSE(dashboard.activeSonatraRequestID());
        EXPECT_FALSE(dashboard.isSonatraCapturing());
    }
}

TEST_F(DashboardRequestEndingTest, AFailureWhileAProposalWaitsIsAVoiceCaptureFailureAndDropsTheProposalRecording) {
    const base::UUID id = base::UUID::random();
    dashboard.voiceCoordinator().beginRecording(id, VoiceCapturePurpose::aiAutomation());
    dashboard.voiceCoordinator().awaitAutomationConfirmation(id, "open the mail");
    dashboard.set_activeSonatraRequestID(id);
    dashboard.set_sonatraExecutionState(dashboard.voiceCoordinator().currentState());
    mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
    const auto recording = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(id.uuidString() + ".wav");
    std::ofstream(recording) << "RIFF";
    sonatra::SonatraAutomationProposal proposal;
    proposal.requestID = id;
    proposal.audioRecordingFilename = id.uuidString() + ".wav";
    dashboard.set_pendingAIAutomationProposal(proposal);

    dashboard.failSonatraRequest(id, sonatra::SonatraError::confirmationRequired());

    EXPECT_EQ(dashboard.liveEventLog().front(), "Voice capture failed: Automation requires confirmation.");
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_FALSE(dashboard.pendingAIAutomationProposal());
}

TEST_F(DashboardRequestEndingTest, AFailureRedactsItsMessageEverywhereItGoes) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.failSonatraRequest(id, sonatra::SonatraProviderError::unsupportedProvider("Authorization: Bearer sk-live-0123456789abcdef"));
    const std::string& shown = *dashboard.sonatraAutomationResultSummary();
    EXPECT_EQ(shown.find("sk-live"), std::string::npos) << shown;
    EXPECT_EQ(dashboard.liveEventLog().front(), "Transcription failed: " + shown);
    EXPECT_EQ(dashboard.latestDebugInfo().lastError, shown);
    EXPECT_EQ(dashboard.voiceCoordinator().currentState().lastError, shown);
}

TEST_F(DashboardRequestEndingTest, AFailureOfARequestNoLongerActiveChangesNothing) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    const keelbase::SonatraExecutionState before = dashboard.sonatraExecutionState();
    harness.ports->clear();

    dashboard.failSonatraRequest(base::UUID::random(), sonatra::SonatraError::busy());

    EXPECT_EQ(dashboard.activeSonatraRequestID(), id);
    EXPECT_EQ(dashboard.sonatraExecutionState(), before);
    EXPECT_TRUE(dashboard.liveEventLog().empty());
    EXPECT_FALSE(dashboard.sonatraErrorPresentation());
    EXPECT_TRUE(harness.ports->calls().empty());
}

TEST_F(DashboardRequestEndingTest, TheLogKeepsTheEightyNewestLines) {
    for (int i = 1; i <= 81; ++i) {
        const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
        dashboard.failSonatraRequest(id, sonatra::SonatraProviderError::unsupportedProvider("failure " + std::to_string(i)));
    }
    ASSERT_EQ(dashboard.liveEventLog().size(), 80u);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Transcription failed: failure 81");
    EXPECT_EQ(dashboard.liveEventLog().back(), "Transcription failed: failure 2");
}

TEST_F(DashboardRequestEndingTest, TheFailureTearsDownTheRequestAndShowsTheErrorPanel) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription(),
                                                         VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.set_isSiriRemoteMicrophoneCaptureActive(true);
    dashboard.set_isLocalModelInitializing(true);
    dashboard.set_activeRemoteTranscriptionCommand(keelbase::RemoteCommand::microphoneHold);
    dashboard.set_consumedRemoteTranscriptionReleaseCommands({keelbase::RemoteCommand::select});
    keelbase::SonatraDebugInfo debug;
    debug.asrModelID = "kept";
    dashboard.set_latestDebugInfo(debug);
    harness.ports->clear();

    dashboard.failSonatraRequest(id, sonatra::SonatraError::emptyAudio());

    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
    EXPECT_FALSE(dashboard.activeVoiceCaptureInputSource());
    EXPECT_FALSE(dashboard.isLocalModelInitializing());
    EXPECT_FALSE(dashboard.activeRemoteTranscriptionCommand());
    EXPECT_TRUE(dashboard.consumedRemoteTranscriptionReleaseCommands().empty());
    EXPECT_EQ(dashboard.latestDebugInfo().asrModelID, "kept");
    EXPECT_EQ(harness.ports->callsStartingWith("overlay"),
              (std::vector<std::string>{"overlay syncVoiceCaptureOverlay 3.0", "overlay syncSonatraErrorOverlay"}));
    EXPECT_TRUE(dashboard.voiceOperationHistoryStore()->loadEntries(10, 0).empty());
}

TEST_F(DashboardRequestEndingTest, TheStateCopyKeepsTheShownPartialTextWhenTheCoordinatorHasNone) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.modify_sonatraExecutionState([](auto& state) { state.partialText = "hello wor"; });

    dashboard.set_isSonatraAudioCollectionFinishing(true);
    dashboard.updateSonatraStateFromCoordinator();
    EXPECT_EQ(dashboard.sonatraExecutionState().partialText, "hello wor");
    EXPECT_TRUE(dashboard.isSonatraAudioCollectionFinishing()) << "still recording";

    dashboard.voiceCoordinator().finishRecording(id);
    dashboard.updateSonatraStateFromCoordinator();
    EXPECT_EQ(dashboard.sonatraExecutionState().stage, VoiceCaptureStage::transcribing(id, VoiceCapturePurpose::transcription()));
    EXPECT_EQ(dashboard.sonatraExecutionState().partialText, "hello wor");
    EXPECT_FALSE(dashboard.isSonatraAudioCollectionFinishing());
}

class DashboardNoSpeechTest : public DashboardRequestEndingTest {
protected:
    testing::AnalyticsRecording analytics{harness};
};

TEST_F(DashboardNoSpeechTest, ARequestWithoutSpeechLeavesOneMarkedEntryAndOneAnalyticsEvent) {
    struct Case {
        const char* name;
        VoiceCapturePurpose purpose;
        std::vector<sonatra::PCMFrame> frames;
        std::optional<double> duration;
        keelbase::VoiceOperationHistoryKind kind;
        bool recording;
    };
    const Case cases[] = {
        {"no frames", VoiceCapturePurpose::transcription(), {}, std::nullopt, keelbase::VoiceOperationHistoryKind::rawRecognition, false},
        {"prompt request", VoiceCapturePurpose::promptPostProcessing(), {testing::constantFrame(1600)}, 0.1,
         keelbase::VoiceOperationHistoryKind::polishedRecognition, true},
        {"automation", VoiceCapturePurpose::aiAutomation(), {testing::constantFrame(320)}, 0.02,
         keelbase::VoiceOperationHistoryKind::aiAutomation, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::UUID id = testing::startRecordingRequest(dashboard, c.purpose);
        auto session = std::make_shared<sonatra::testing::FakeRealtimeSession>();
        dashboard.completeSonatraRequestWithoutSpeech(id, c.purpose, c.frames, c.duration,
                                                      std::make_shared<sonatra::RealtimeTranscriptionCapture>(session),
                                                      keelbase::DictationAnalyticsEvent::Source::siriRemote);
        EXPECT_EQ(session->cancelCount, 0) << "closed after the teardown";
        harness.settle();
        EXPECT_EQ(session->cancelCount, 1);
        const auto entries = storedEntries();
        const auto stored = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.id == id; });
        ASSERT_NE(stored, entries.end());
        const auto& entry = *stored;
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.originalTranscript, "");
        EXPECT_EQ(entry.finalText, "");
        EXPECT_EQ(entry.speechDurationSeconds, c.duration);
        EXPECT_EQ(entry.failureStatus, keelbase::VoiceOperationHistoryFailureStatus::noSpeechDetected("No speech detected"));
        EXPECT_EQ(entry.audioRecordingFilename.has_value(), c.recording);
        if (c.recording) {
            EXPECT_EQ(*entry.audioRecordingFilename, id.uuidString() + ".wav");
        }

        const auto& event = analytics.dictations().back();
        EXPECT_EQ(event.durationSeconds, c.duration.value_or(0));
        EXPECT_EQ(event.failureReason, "no_speech");
        EXPECT_FALSE(event.success);
        EXPECT_FALSE(event.outputWordCount);
        EXPECT_EQ(event.source, keelbase::DictationAnalyticsEvent::Source::siriRemote);

        EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
        EXPECT_EQ(dashboard.latestDebugInfo().hasAudio, !c.frames.empty());
        EXPECT_FALSE(dashboard.activeSonatraRequestID());
        EXPECT_EQ(dashboard.voiceCoordinator().currentState(), keelbase::SonatraExecutionState::idle());
    }
    EXPECT_EQ(analytics.dictations().size(), 3u);
}

TEST_F(DashboardNoSpeechTest, ANoSpeechEndingOfAStaleRequestOnlyClosesItsStreamingSession) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    const keelbase::SonatraExecutionState before = dashboard.sonatraExecutionState();
    auto session = std::make_shared<sonatra::testing::FakeRealtimeSession>();
    dashboard.completeSonatraRequestWithoutSpeech(base::UUID::random(), VoiceCapturePurpose::transcription(), {testing::constantFrame(320)},
                                                  0.02, std::make_shared<sonatra::RealtimeTranscriptionCapture>(session),
                                                  keelbase::DictationAnalyticsEvent::Source::systemMic);
    harness.settle();
    EXPECT_EQ(session->cancelCount, 1);
    EXPECT_EQ(dashboard.activeSonatraRequestID(), id);
    EXPECT_EQ(dashboard.sonatraExecutionState(), before);
    EXPECT_TRUE(storedEntries().empty());
    EXPECT_TRUE(analytics.dictations().empty());
}

TEST_F(DashboardNoSpeechTest, WithTheHistoryOffNothingIsStoredAndWithAnalyticsOffNothingIsSent) {
    mirelunestorage::AppPrivacySettings::setAnalyticsEventsEnabled(false, *harness.defaults);
    dashboard.set_voiceOperationHistoryEnabled(false);
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.completeSonatraRequestWithoutSpeech(id, VoiceCapturePurpose::transcription(), {testing::constantFrame(320)}, 0.02, nullptr,
                                                  keelbase::DictationAnalyticsEvent::Source::systemMic);
    EXPECT_TRUE(storedEntries().empty());
    EXPECT_FALSE(std::filesystem::exists(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(id.uuidString() + ".wav")));
    EXPECT_TRUE(analytics.dictations().empty());
    EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
}

}  // namespace
}  // namespace mirelunefeature
