/*
 * Drives voice requests through a whole dashboard, from a stopped recording to the delivered text,
 * the history entry, the analytics event and the log line. The fixture plants recorded frames in
 * the dashboard and stops the recording; the stop changes the capture state at once and leaves the
 * rest to a task that needs the event loop, so results are checked only after waiting. Recognition
 * is answered by a fake HTTP server or a fake streaming session, while rewrite answers and
 * deliveries pass through the harness's scripted seams. Tests that loop over cases share one
 * fixture, so they clear what an earlier case left or count from a baseline.
 */
#include "SpokenClips.h"
#include "VoiceRequestTestSupport.h"

#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>
#include <keelbase/history/VoiceOperationTokenizer.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/FakeRealtimeTranscription.h>

#include <base/Localizer.h>
#include <platform/testing/Testing.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using keelbase::VoiceOperationHistoryKind;
using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;
using testing::DashboardHarness;
using API = keelbase::CloudTranscriptionProviderAPI;

using testing::clips;
using testing::fileBytes;
using testing::spokenText;

// A dashboard whose selected speech provider is the OpenAI-compatible cloud row, pointed at a
// fake service on this machine that answers "hello from the remote".
class DashboardProcessingIntegrationTest : public ::testing::Test {
protected:
    // The provider choice lives in the dashboard's settings. A test that needs other settings must
    // therefore copy the current ones, change the copy and set it back; starting from fresh
    // settings would lose the fake service.
    void SetUp() override { testing::selectFakeCloudProvider(dashboard, server); }

    // Returns as soon as the stop has been asked for, with recognition still to come, so callers
    // can check the state in between and then call waitForEnd. The returned id is the request's,
    // which is not the id of a successful history entry.
    base::UUID finishRequest(VoiceCapturePurpose purpose, std::vector<sonatra::PCMFrame> frames,
                             std::optional<keelbase::RemoteCommand> consumed = std::nullopt,
                             std::shared_ptr<sonatra::RealtimeTranscriptionSession> streaming = nullptr) {
        const base::UUID id = testing::startRecordingRequest(dashboard, std::move(purpose));
        // Must be in place before the stop, which takes the capture out of the dashboard and asks
        // its session for the text.
        if (streaming) dashboard.set_activeRealtimeCapture(std::make_shared<sonatra::RealtimeTranscriptionCapture>(streaming));
        // The same frames go in as raw and as focused audio, so the outcome does not hang on the
        // voice focus setting. A test that needs the two to differ has to set them itself.
        dashboard.set_sonatraCaptureFrames(frames);
        dashboard.set_voiceFocusAcceptedFrames(frames);
        dashboard.finishSonatraAudioCollectionIfNeeded(consumed);
        return id;
    }
    // Events run until the request has ended one way or another.
    void waitForEnd() {
        // Both conditions are needed: the request id must be gone and the stage must be at rest.
        // Failed counts as an end too, so a test that expects success has to check for it. A
        // timeout leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(platform::testing::eventually([&] {
            const auto& stage = dashboard.sonatraExecutionState().stage;
            return !dashboard.activeSonatraRequestID() && (stage.is<VoiceCaptureStage::Idle>() || stage.is<VoiceCaptureStage::Failed>());
        }, platform::testing::processEvents));
        // The wait stops at the first moment the condition holds; settling lets work still queued
        // then show its effect before the caller looks.
        harness.settle();
    }
    // Finds entries stored under the request's own id, as those for failures and for missing
    // speech are. A successful transcription gets a fresh id, so look for that one through
    // entries().
    std::optional<keelbase::VoiceOperationHistoryEntry> entry(const base::UUID& id) {
        for (const auto& stored : dashboard.voiceOperationHistoryStore()->loadEntries(100, 0))
            if (stored.id == id) return stored;
        return std::nullopt;
    }
    std::vector<keelbase::VoiceOperationHistoryEntry> entries() { return dashboard.voiceOperationHistoryStore()->loadEntries(100, 0); }
    // Appends to a copy of the current settings, which keeps the fake provider and the prompts
    // added before. The default model is set along with the prompt.
    void addPrompt(keelbase::TranscriptionPrompt prompt) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.prompts.push_back(std::move(prompt));
        settings.defaultPromptModel = keelbase::AIModelReference{"model-1", "Model One", "openai"};
        dashboard.set_sonatraSettings(settings);
    }
    static keelbase::TranscriptionPrompt prompt(std::string id, keelbase::TranscriptionPromptMode mode, bool choices = false) {
        keelbase::TranscriptionPrompt made;
        made.id = id;
        made.displayName = "Prompt " + id;
        made.mode = mode;
        made.enableMultipleChoices = choices;
        return made;
    }
    // The captured text lives in the closure, not in the coroutine's frame. That holds here
    // because the body never suspends and reads the text before the call returns; with a co_await
    // added before the co_return, the closure would have to stay installed until the answer is
    // given.
    void answerRewrite(std::string text) {
        harness.voiceSeams->postProcess = [text](std::string, std::optional<std::string> promptID)
            -> QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> {
            co_return keelbase::PromptPostProcessResult{text, "openai", "model-1", promptID.value_or(""), 120};
        };
    }

    // Declaration order matters: the dashboard reference and the analytics recording are built
    // from the harness, and the service is built on the server, so each must come after what it
    // uses.
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    testing::AnalyticsRecording analytics{harness};
    sonatra::testing::FakeHttpServer server;
    // Answers with spokenText whenever a test has put no reply of its own in the server's queue.
    sonatra::testing::BatchTranscriptionServiceFake service{server, API::openAICompatible, "sk-test", spokenText};
};

// Speech is judged before the service is asked: a clip without it costs no request, delivers
// nothing, and still leaves a history entry.
TEST_F(DashboardProcessingIntegrationTest, OnlyAClipThatHoldsSpeechIsTranscribed) {
    struct Case {
        const char* name;
        std::vector<sonatra::PCMFrame> frames;
        bool speech;
    };
    // The rejected clips fail for different reasons. The 0.17 s clip is normalised to full level,
    // so only its length can rule it out. Normalising to -40 dB gives a peak of 10^(-40/20) = 0.01
    // of full scale, which is under 0.015, although the clip is as long as the accepted one.
    const Case cases[] = {
        {"espeak-ng speech", clips().speech(), true},
        {"silence", clips().generated("trim 0 1"), false},
        {"faint white noise", clips().generated("synth 1 whitenoise vol 0.005"), false},
        {"the first 0.17 s of loud speech", clips().speech("trim 0.25 0.17 gain -n"), false},
        {"speech whose peak stays below 0.015", clips().speech("gain -n -40"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.voiceSeams->deliveries.clear();
        // The server keeps its requests across the cases, so each case compares against the count
        // from before its own.
        const std::size_t requestsBefore = server.requests().size();
        const base::UUID id = finishRequest(VoiceCapturePurpose::transcription(), c.frames);
        waitForEnd();
        EXPECT_EQ(server.requests().size() - requestsBefore, c.speech ? 1u : 0u);
        if (c.speech) {
            ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
            EXPECT_EQ(harness.voiceSeams->deliveries[0].text, spokenText);
            EXPECT_EQ(harness.voiceSeams->deliveries[0].mode, Mode::transcription);
            EXPECT_EQ(dashboard.liveEventLog().front(), std::string("Transcription completed: ") + spokenText);
        } else {
            EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
            ASSERT_TRUE(entry(id));
            EXPECT_TRUE(entry(id)->isNoSpeechDetected());
        }
        // A clip without speech ends idle, like a success, and not in the failed stage.
        EXPECT_EQ(dashboard.sonatraExecutionState().stage, VoiceCaptureStage::idle());
    }
}

TEST_F(DashboardProcessingIntegrationTest, AFinishedTranscriptionIsDeliveredRecordedAndCounted) {
    const auto frames = clips().speech();
    const base::UUID id = finishRequest(VoiceCapturePurpose::transcription(), frames, keelbase::RemoteCommand::select);
    // Checked before any event runs: these are the changes the stop makes by itself. The frames
    // move out of the capture buffer into latestCapturedAudioFrames, and the finishing flag stays
    // up until the processing ends.
    EXPECT_EQ(dashboard.consumedRemoteTranscriptionReleaseCommands(), dashboard::Commands{keelbase::RemoteCommand::select});
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    EXPECT_TRUE(dashboard.isSonatraAudioCollectionFinishing());
    EXPECT_TRUE(dashboard.sonatraCaptureFrames().empty());
    EXPECT_EQ(dashboard.latestCapturedAudioFrames(), frames);
    waitForEnd();

    const keelbase::SonatraExecutionState& state = dashboard.sonatraExecutionState();
    EXPECT_EQ(state.recognizedText, spokenText);
    EXPECT_EQ(state.cleanedText, spokenText);
    // Empty because a plain transcription asks for no rewrite; an empty string here would mean
    // something else than no value.
    EXPECT_FALSE(state.postProcessedText);
    EXPECT_EQ(state.selectedProviderID, "openai-transcription");
    EXPECT_FALSE(dashboard.isSonatraAudioCollectionFinishing());
    EXPECT_EQ(dashboard.latestDebugInfo().asrModelID, "openai-transcription");
    EXPECT_TRUE(dashboard.latestDebugInfo().hasAudio);

    const auto stored = entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].id, id) << "a success entry has an id of its own";
    EXPECT_EQ(stored[0].kind, VoiceOperationHistoryKind::rawRecognition);
    EXPECT_EQ(stored[0].finalText, spokenText);
    EXPECT_EQ(stored[0].modelID, "openai-transcription");
    EXPECT_FALSE(stored[0].failureStatus);
    ASSERT_TRUE(stored[0].audioRecordingFilename);
    // The recording is named after the entry, not after the request, so the file can be found from
    // the stored row alone.
    EXPECT_EQ(*stored[0].audioRecordingFilename, stored[0].id.uuidString() + ".wav");
    // The file is a 44-byte WAV header followed by the samples of every frame: 1000 samples of 16
    // bits would make 44 + 2000 = 2044 bytes. A dropped or doubled frame changes the size.
    std::size_t pcmBytes = 0;
    for (const auto& frame : frames) pcmBytes += frame.pcm16LittleEndian.size();
    EXPECT_EQ(fileBytes(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*stored[0].audioRecordingFilename)).size(),
              44 + pcmBytes);

    ASSERT_EQ(analytics.dictations().size(), 1u);
    EXPECT_TRUE(analytics.dictations()[0].success);
    EXPECT_EQ(analytics.dictations()[0].outputWordCount, keelbase::VoiceOperationTokenizer::wordCount(spokenText));
    EXPECT_EQ(analytics.dictations()[0].source, keelbase::DictationAnalyticsEvent::Source::systemMic);

    const auto overlayCalls = harness.ports->callsStartingWith("overlay syncVoiceCaptureOverlay");
    EXPECT_GE(overlayCalls.size(), 4u) << "at the stop, after each state copy, after transcription and at the end";
}

// Two ways for a stop to be refused: nothing is recording although frames are there, and the
// recording stage belongs to another request than the active one.
TEST_F(DashboardProcessingIntegrationTest, TheStopDoesNothingUnlessItsRequestRecords) {
    dashboard.set_sonatraCaptureFrames(clips().speech());
    dashboard.finishSonatraAudioCollectionIfNeeded(std::nullopt);
    EXPECT_FALSE(dashboard.activeVoiceRequestProcessingTask());

    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    // From here the stage still names the first id while the active request is a stranger's, so
    // the stop must leave capture, frames and stage as they are and must not mark the command as
    // consumed.
    dashboard.set_activeSonatraRequestID(base::UUID::random());
    dashboard.finishSonatraAudioCollectionIfNeeded(keelbase::RemoteCommand::select);
    EXPECT_TRUE(dashboard.isSonatraCapturing());
    EXPECT_FALSE(dashboard.sonatraCaptureFrames().empty());
    EXPECT_TRUE(dashboard.consumedRemoteTranscriptionReleaseCommands().empty());
    EXPECT_EQ(dashboard.sonatraExecutionState().stage, VoiceCaptureStage::recording(id, VoiceCapturePurpose::transcription()));
    // Nothing having been sent proves little until queued work has had its chance to run.
    harness.settle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DashboardProcessingIntegrationTest, WithVoiceFocusTheFocusedFramesAreTranscribed) {
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.voiceFocusEnabled = true;
    dashboard.set_sonatraSettings(settings);
    const auto speech = clips().speech();
    // finishRequest would set both buffers to the same frames; here the raw ones are silent and
    // only the focused ones hold speech, so a delivery shows which were used.
    testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.set_sonatraCaptureFrames(clips().generated("trim 0 1"));
    dashboard.set_voiceFocusAcceptedFrames(speech);
    dashboard.finishSonatraAudioCollectionIfNeeded(std::nullopt);
    EXPECT_TRUE(dashboard.sonatraCaptureFrames().empty());
    EXPECT_TRUE(dashboard.voiceFocusAcceptedFrames().empty());
    waitForEnd();
    ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u) << "the silent raw frames would have been no speech";
    EXPECT_TRUE(dashboard.latestDebugInfo().voiceFocusDurationMs);
}

// The frames collected during streaming are kept for this case: when the session throws on
// finishing, they go out as one ordinary request and the user sees no failure.
TEST_F(DashboardProcessingIntegrationTest, AStreamingSessionThatCannotFinishFallsBackToTheSingleRequest) {
    auto session = std::make_shared<sonatra::testing::FakeRealtimeSession>();
    session->finishOutcome = std::make_exception_ptr(sonatra::SonatraProviderError::invalidResponse());
    finishRequest(VoiceCapturePurpose::transcription(), clips().speech(), std::nullopt, session);
    // The stop has already taken the capture, before the session's outcome is known.
    EXPECT_FALSE(dashboard.activeRealtimeCapture());
    waitForEnd();
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
    EXPECT_EQ(harness.voiceSeams->deliveries[0].text, spokenText);
    EXPECT_FALSE(entries().front().failureStatus);
}

TEST_F(DashboardProcessingIntegrationTest, AFinishedStreamingSessionGivesTheTextWithoutARequest) {
    auto session = std::make_shared<sonatra::testing::FakeRealtimeSession>();
    finishRequest(VoiceCapturePurpose::transcription(), clips().speech(), std::nullopt, session);
    waitForEnd();
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
    // The fake session's own text differs from spokenText, so this tells the streaming result from
    // an answer of the HTTP service.
    EXPECT_EQ(harness.voiceSeams->deliveries[0].text, "realtime text");
}

// The rewrite's answer is trimmed, and a blank one counts as none, so the recognized text is
// delivered. With choices enabled, a JSON array is split into alternatives: the first is
// delivered, while postProcessedText keeps the whole converted array.
TEST_F(DashboardProcessingIntegrationTest, TheRewriteDecidesTheFinalText) {
    using PromptMode = keelbase::TranscriptionPromptMode;
    addPrompt(prompt("polish", PromptMode::transcription));
    addPrompt(prompt("translate", PromptMode::translation));
    addPrompt(prompt("variants", PromptMode::transcription, true));
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    // Converts simplified to traditional Chinese. 头发 has to become 頭髮, though 发 in other words
    // becomes 發, so the expected texts also show that words are converted and not single
    // characters. The English text passes unchanged.
    settings.openccMode = "s2t";
    dashboard.set_sonatraSettings(settings);
    struct Case {
        const char* name;
        VoiceCapturePurpose purpose;
        std::optional<std::string> answer;  // none: the rewrite is not asked
        std::string delivered;
        Mode mode;
        std::optional<std::string> postProcessed;
        std::optional<std::vector<keelbase::RewriteChoice>> choices;
    };
    const Case cases[] = {
        {"plain transcription skips the rewrite", VoiceCapturePurpose::transcription(), std::nullopt, spokenText, Mode::transcription,
         std::nullopt, std::nullopt},
        {"an answer of spaces is ignored", VoiceCapturePurpose::promptPostProcessing("polish"), "   ", spokenText, Mode::transcription,
         std::nullopt, std::nullopt},
        {"a translation", VoiceCapturePurpose::promptPostProcessing("translate"), " 你好 ", "你好", Mode::translation, "你好", std::nullopt},
        {"choices, converted", VoiceCapturePurpose::promptPostProcessing("variants"), R"(["后来","头发"])", "後來", Mode::transcription,
         R"(["後來","頭髮"])", std::vector<keelbase::RewriteChoice>{{"後來", 0, 21}, {"頭髮", 0, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.voiceSeams->deliveries.clear();
        // The count of rewrite calls below is for one case, so calls recorded by the previous one
        // must go first.
        harness.ports->clear();
        // Drops the previous case's answer, which would otherwise still be installed for a case
        // that has none.
        harness.voiceSeams->postProcess = nullptr;
        if (c.answer) answerRewrite(*c.answer);
        finishRequest(c.purpose, clips().speech());
        waitForEnd();
        EXPECT_EQ(harness.ports->callsStartingWith("result postProcessTranscript").size(), c.answer ? 1u : 0u);
        ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
        EXPECT_EQ(harness.voiceSeams->deliveries[0].text, c.delivered);
        EXPECT_EQ(harness.voiceSeams->deliveries[0].mode, c.mode);
        EXPECT_EQ(harness.voiceSeams->deliveries[0].choices, c.choices);
        EXPECT_EQ(dashboard.sonatraExecutionState().postProcessedText, c.postProcessed);
    }
}

// A speech test runs the real recognition and fills the execution state and debug info, but stops
// short of delivery, history and analytics, and logs under its own wording.
TEST_F(DashboardProcessingIntegrationTest, ASpeechTestLeavesNoHistoryAndNoAnalytics) {
    finishRequest(VoiceCapturePurpose::transcriptionTest(), clips().speech());
    waitForEnd();
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(analytics.dictations().empty());
    EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
    EXPECT_EQ(dashboard.sonatraExecutionState().recognizedText, spokenText);
    EXPECT_EQ(dashboard.latestDebugInfo().asrModelID, "openai-transcription");
    EXPECT_EQ(dashboard.liveEventLog().front(), std::string("Transcription test completed: ") + spokenText);
}

TEST_F(DashboardProcessingIntegrationTest, EachFailureIsRecordedOnItsStage) {
    struct Case {
        const char* name;
        std::vector<sonatra::PCMFrame> frames;
        std::optional<sonatra::testing::FakeHttpReply> reply;  // none: the fake service answers
        std::string transcript;
        std::string failureReason;
        std::optional<keelbase::VoiceOperationHistoryFailureStatus::Case> entry;
    };
    using Status = keelbase::VoiceOperationHistoryFailureStatus::Case;
    // No frames at all is a failure and leaves no entry, unlike silence, which is stored as no
    // speech. In the last case the service succeeds with "um uh", but cleanup removes both
    // fillers; the empty text is then booked under the rewrite stage and not under recognition.
    const Case cases[] = {
        {"no frames", {}, std::nullopt, spokenText, "empty_audio", std::nullopt},
        {"the service fails", clips().speech(), sonatra::testing::FakeHttpReply::text(500, "overloaded"), spokenText, "asr_failure",
         Status::asrFailure},
        {"the text cleans to nothing", clips().speech(), sonatra::testing::FakeHttpReply::json(200, R"({"text":"um uh"})"), "um uh",
         "llm_failure", Status::llmFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the request starts, so that it is served in place of the service's usual
        // answer.
        if (c.reply) server.enqueue(*c.reply);
        const base::UUID id = finishRequest(VoiceCapturePurpose::promptPostProcessing(), c.frames);
        waitForEnd();
        EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<VoiceCaptureStage::Failed>());
        // The recording gathers events from all the cases; the newest is the current one.
        EXPECT_EQ(analytics.dictations().back().failureReason, c.failureReason);
        const auto stored = entry(id);
        EXPECT_EQ(stored.has_value(), c.entry.has_value());
        if (stored && c.entry) {
            EXPECT_EQ(stored->failureStatus->kind, *c.entry);
            // The kind follows the purpose of the request, not how far it got: a prompt request
            // that fails in recognition is still a polished one.
            EXPECT_EQ(stored->kind, VoiceOperationHistoryKind::polishedRecognition);
            EXPECT_EQ(stored->finalText, "");
            // A failed request keeps its audio, filed under the request's id because the entry
            // shares it.
            EXPECT_EQ(stored->audioRecordingFilename, id.uuidString() + ".wav");
        }
        EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
    }
}

// Success, failure and no speech write their entries on separate occasions, so each is run once
// with the history off.
TEST_F(DashboardProcessingIntegrationTest, WithTheHistoryOffNoPathWritesAnything) {
    dashboard.set_voiceOperationHistoryEnabled(false);
    finishRequest(VoiceCapturePurpose::transcription(), clips().speech());
    waitForEnd();
    // Queued only after the first request has ended, so the error meets the second one.
    server.enqueue(sonatra::testing::FakeHttpReply::text(500, "overloaded"));
    finishRequest(VoiceCapturePurpose::transcription(), clips().speech());
    waitForEnd();
    finishRequest(VoiceCapturePurpose::transcription(), clips().generated("trim 0 1"));
    waitForEnd();
    EXPECT_TRUE(entries().empty());
    const auto folder = mirelunestorage::VoiceOperationHistoryStore::audioDirectory();
    // The folder may not exist if nothing was ever written. The existence check has to come first,
    // because is_empty throws for a missing path.
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
}

TEST_F(DashboardProcessingIntegrationTest, ACancellationDuringTranscriptionOrRewriteLeavesNoTrace) {
    for (const bool duringRewrite : {false, true}) {
        SCOPED_TRACE(duringRewrite ? "during the rewrite" : "during transcription");
        addPrompt(prompt("polish", keelbase::TranscriptionPromptMode::transcription));
        if (duringRewrite) {
            harness.voiceSeams->postProcess = [](std::string, std::optional<std::string>)
                -> QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> {
                // Waits on the scheduler until the test lets it go.
                co_await platform::Scheduler::shared().sleep(platform::Duration{60});
                co_return keelbase::PromptPostProcessResult{"polished", "openai", "model-1", "polish", 5};
            };
        } else {
            // The reply never completes, which keeps the request in flight until the cancel.
            server.enqueue(sonatra::testing::FakeHttpReply::stalled());
        }
        finishRequest(VoiceCapturePurpose::promptPostProcessing("polish"), clips().speech());
        // The cancel has to land in the middle of the step under test, so wait for proof that it
        // has begun: the recorded rewrite call or the request at the server.
        ASSERT_TRUE(platform::testing::eventually([&] {
            return duringRewrite ? !harness.ports->callsStartingWith("result postProcessTranscript").empty() : !server.requests().empty();
        }, platform::testing::processEvents));
        // Taken just before the cancel, so a line written by the cancel itself or by a late result
        // would show up in the comparison.
        const std::size_t logLines = dashboard.liveEventLog().size();
        dashboard.cancelActiveVoiceRequest();
        // Goes past the 60 seconds the rewrite sleeps, so its answer would come due after the
        // cancel; that late answer must change nothing.
        harness.scheduler.advance(platform::Duration{61});
        harness.settle();

        // Compares the whole state, so leftover text from the cancelled request would fail it as
        // well as a wrong stage.
        EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
        EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
        EXPECT_TRUE(entries().empty());
        EXPECT_TRUE(analytics.dictations().empty());
        EXPECT_EQ(dashboard.liveEventLog().size(), logLines);
        EXPECT_FALSE(dashboard.sonatraErrorPresentation());

        // The next request goes through whole.
        harness.voiceSeams->postProcess = nullptr;
        finishRequest(VoiceCapturePurpose::transcription(), clips().speech());
        waitForEnd();
        ASSERT_EQ(harness.voiceSeams->deliveries.size(), 1u);
        // The second round expects no deliveries, entries or dictations, so those of the follow-up
        // request are removed.
        harness.voiceSeams->deliveries.clear();
        dashboard.voiceOperationHistoryStore()->deleteAll();
        analytics.clear();
    }
}

// A transcription prompt falls back to the recognized text when its answer is blank. A rewrite
// prompt must not, since the recognized words would then be delivered in place of the user's text;
// it fails and delivers nothing.
TEST_F(DashboardProcessingIntegrationTest, ARewriteWithoutAResultLeavesTheUsersTextAlone) {
    addPrompt(prompt("rewrite", keelbase::TranscriptionPromptMode::rewrite));
    struct Case {
        const char* name;
        std::optional<std::string> answer;  // none: no prompt applies
    };
    const Case cases[] = {{"no result", std::nullopt}, {"a blank answer", "  \n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no script installed the rewrite gives no result, which is the first case; the
        // second gives one of whitespace only.
        harness.voiceSeams->postProcess = nullptr;
        if (c.answer) answerRewrite(*c.answer);
        dashboard.set_rewriteSourceText("the user's own text");
        finishRequest(VoiceCapturePurpose::promptPostProcessing("rewrite"), clips().speech());
        waitForEnd();
        EXPECT_TRUE(harness.voiceSeams->deliveries.empty());
        const std::string message = base::Localizer::string("MireluneFeature", "Dashboard.RewriteProducedNoTextError");
        EXPECT_EQ(dashboard.sonatraExecutionState().stage.is<VoiceCaptureStage::Failed>(), true);
        // The failure reaches automation as the localized message, and analytics books it under
        // the rewrite stage although recognition succeeded.
        EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), message);
        EXPECT_EQ(analytics.dictations().back().failureReason, "llm_failure");
    }
}

TEST_F(DashboardProcessingIntegrationTest, TheLogHoldsTheEightyNewestLines) {
    // Fills the log to its limit, so whatever the request logs must push old lines out. New lines
    // go to the front, which is why the completion line is looked for there.
    dashboard.appendLiveEventLines(std::vector<std::string>(80, "older"));
    finishRequest(VoiceCapturePurpose::transcription(), clips().speech());
    waitForEnd();
    ASSERT_EQ(dashboard.liveEventLog().size(), 80u);
    EXPECT_EQ(dashboard.liveEventLog().front(), std::string("Transcription completed: ") + spokenText);
}

}  // namespace
}  // namespace mirelunefeature
