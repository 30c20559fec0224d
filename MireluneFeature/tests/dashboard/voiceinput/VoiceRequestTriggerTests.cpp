/*
 * Plays remote buttons, shortcuts and direct arming calls into the dashboard, then checks which
 * voice request comes of it, what ends it and what a refusal leaves behind. A trigger does part of
 * its work at once and queues the rest, so the tests call harness.settle() after arming before
 * they expect a recording, and leave it out where the gap itself is under test. Waits pass by
 * advance(), not by sleeping. The tests with a table run all their rows on one dashboard: the
 * loops cancel or clear the request between rows, while settings carry over from row to row.
 */
#include "VoiceRequestInputSupport.h"

#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <platform/testing/Testing.h>

#include <filesystem>
#include <fstream>

namespace mirelunefeature {
namespace {

using keelbase::AIAutomationMethod;
using keelbase::RemoteCommand;
using keelbase::VoiceCapturePurpose;
using pellucor::RemoteButtonPhase;

class VoiceRequestTriggerTest : public testing::VoiceRequestTest {
protected:
    // Appends without looking for an existing id, so a test must give each prompt an id of its
    // own. The prompt stays in the settings for the rest of the test.
    void addPrompt(std::string id, std::string name, keelbase::TranscriptionPromptMode mode) {
        changeSettings([&](keelbase::SonatraSettings& settings) {
            keelbase::TranscriptionPrompt prompt;
            prompt.id = std::move(id);
            prompt.displayName = std::move(name);
            prompt.mode = mode;
            settings.prompts.push_back(std::move(prompt));
        });
    }
    // Writes all three switches on each call, so a row of a table gets exactly the combination it
    // names, with nothing left on from the row before.
    void enableAutomation(bool computerUse, bool browserUse, bool scriptAutomation) {
        changeSettings([&](keelbase::SonatraSettings& settings) {
            settings.automationConfiguration.computerUse.isEnabled = computerUse;
            settings.automationConfiguration.browserUse.isEnabled = browserUse;
            settings.automationConfiguration.scriptAutomation.isEnabled = scriptAutomation;
        });
    }
};

// The button's state machine over the system microphone: a step is a press or release after a
// wait on the clock; the row gives whether the request still records after each step.
TEST_F(VoiceRequestTriggerTest, AButtonOnTheSystemMicrophoneHoldsToTalkOrToggles) {
    struct Step {
        RemoteCommand command;
        RemoteButtonPhase phase;
        double waitBefore;
        bool recordingAfter;
    };
    // The rows close in on the hold limit from both sides: a release 0.45 s after the press ends
    // the request, one after 0.44 s leaves it recording. In the last row down is held for 1 s,
    // well past that limit, and still ends nothing, while the up press right after it does.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    constexpr auto up = RemoteCommand::up;
    constexpr auto down = RemoteCommand::down;
    constexpr auto pressed = RemoteButtonPhase::pressed;
    constexpr auto released = RemoteButtonPhase::released;
    const Case cases[] = {
        {"held 0.45 s: push to talk", {{up, pressed, 0, true}, {up, released, 0.45, false}}},
        {"held 0.44 s: toggle, the second press ends, its release changes nothing",
         {{up, pressed, 0, true}, {up, released, 0.44, true}, {up, pressed, 1, false}, {up, released, 0.1, false}}},
        {"other buttons never end it",
         {{up, pressed, 0, true}, {up, released, 0.1, true}, {down, pressed, 0.1, true}, {down, released, 1, true}, {up, pressed, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int index = 0;
        for (const Step& step : c.steps) {
            if (step.waitBefore > 0) advance(step.waitBefore);
            button(step.command, step.phase);
            // Arming finishes in a queued task, so without this the first press of a row would not
            // be recording yet when it is checked.
            harness.settle();
            EXPECT_EQ(isRecording(), step.recordingAfter) << "step " << index;
            ++index;
        }
        // The last row stops on a press with no release after it, so the empty list also shows
        // that a press ending a system microphone request leaves no mark behind to swallow a later
        // release.
        EXPECT_TRUE(dashboard.consumedRemoteTranscriptionReleaseCommands().empty());
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
        // The ended request's failure (no service answers here) shows its panel, which would
        // take the next case's buttons.
        dashboard.setSonatraErrorPresentation(std::nullopt);
    }
}

// Press and release both arrive before the event loop runs. The release finds no request to end
// and uses up the press time, so the request that arms afterwards has nothing to measure a hold
// by, and a second press has to end it.
TEST_F(VoiceRequestTriggerTest, AReleaseBeforeTheArmingTaskRanLeavesOnlyASecondPressToEnd) {
    press(RemoteCommand::up);
    release(RemoteCommand::up);  // the arming task has not run yet
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
    harness.settle();
    ASSERT_TRUE(isRecording());
    EXPECT_EQ(dashboard.activeRemoteTranscriptionCommand(), RemoteCommand::up);
    // With the press time gone, the release 2 s further on counts as a toggle and not as the end
    // of a hold, although 2 s is far beyond the 0.45 s that ends one.
    EXPECT_TRUE(dashboard.remoteTranscriptionPressStartedAt().empty());
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());  // the remote's first audio starts the capture
    ASSERT_TRUE(dashboard.isSonatraCapturing());
    advance(2);
    release(RemoteCommand::up);
    EXPECT_TRUE(isRecording()) << "a release without its press time toggles";
    press(RemoteCommand::up);
    EXPECT_FALSE(isRecording());
    // The press ended the capture and marked its own release, which the lockout then takes
    // while the audio is processed: it starts nothing.
    EXPECT_EQ(dashboard.consumedRemoteTranscriptionReleaseCommands(), dashboard::Commands{RemoteCommand::up});
    release(RemoteCommand::up);
    EXPECT_FALSE(isRecording());
    EXPECT_EQ(dashboard.activeRemoteTranscriptionCommand(), std::nullopt);
    // The ended capture is processed in queued work, so the request's ID is looked at only once
    // that has run.
    harness.settle();
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
}

// The hold button has no toggle: its release ends the request however short the hold was. The end
// is not immediate, since a finish task first waits for audio that may still be on its way from
// the remote.
TEST_F(VoiceRequestTriggerTest, MicrophoneHoldRecordsTheRemoteAndEndsAtEveryReleaseAfterTheDrain) {
    press(RemoteCommand::microphoneHold);
    harness.settle();
    ASSERT_TRUE(isRecording());
    EXPECT_EQ(dashboard.activeVoiceCaptureInputSource(), VoiceCaptureInputSource::siriRemoteMicrophone);
    EXPECT_TRUE(dashboard.isSiriRemoteMicrophoneCaptureActive());
    press(RemoteCommand::microphoneHold);  // a repeated press of the held button
    harness.settle();
    EXPECT_TRUE(isRecording());

    // A hold of 0.1 s would leave a request recording on the up button; here it must still end.
    advance(0.1);
    release(RemoteCommand::microphoneHold);
    harness.settle();
    EXPECT_TRUE(dashboard.pendingSiriRemoteMicrophoneFinishTask().has_value()) << "waiting for a first frame";
    // Ten steps of 0.05 s make 0.5 s, and a timer set during one step can come due in a later one.
    // No audio is delivered in this test, so the capture has to end by the wait running out, not
    // by a frame arriving.
    for (int pass = 0; pass < 10; ++pass) advance(0.05);
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    EXPECT_FALSE(dashboard.pendingSiriRemoteMicrophoneFinishTask().has_value());
    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
}

TEST_F(VoiceRequestTriggerTest, BackNeverArms) {
    for (const auto phase : {RemoteButtonPhase::pressed, RemoteButtonPhase::released}) {
        dashboard.handleRemoteTranscriptionAction(RemoteCommand::back, phase, std::nullopt);
        dashboard.handleRemoteAIAutomationAction(RemoteCommand::back, phase, AIAutomationMethod::auto_);
    }
    // Arming would show up only after the queued work ran; checked earlier, the missing request ID
    // would prove nothing.
    harness.settle();
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
    EXPECT_TRUE(dashboard.remoteTranscriptionPressStartedAt().empty());
}

TEST_F(VoiceRequestTriggerTest, ARewritePromptNeedsASelectionOrAFieldWithText) {
    addPrompt("tidy", "Tidy", keelbase::TranscriptionPromptMode::rewrite);
    // A focused field exists in all rows, so the first row is refused for its blank text and not
    // for want of a field.
    harness.ports->focusedTarget = TextInputInjection::TextTarget{};
    struct Case {
        const char* name;
        std::optional<std::string> selection;
        std::optional<std::string> fieldText;
        bool arms;
        std::optional<std::string> source;
        bool isSelection;
    };
    // The selection wins over the field: with "world" selected in "hello world" the source is
    // "world". With no selection the whole field serves, trimmed at both ends, so "  hello world
    // \n" gives "hello world". Text that is empty once trimmed arms nothing.
    const Case cases[] = {
        {"whitespace only", std::nullopt, " \n\t ", false, std::nullopt, false},
        {"the whole field, trimmed", std::nullopt, "  hello world \n", true, "hello world", false},
        {"the selection", "world", "hello world", true, "world", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.ports->selection = c.selection;
        harness.ports->fieldText = c.fieldText;
        // The refusal logged by the first row would still be found in the later rows, which expect
        // none.
        dashboard.clearLiveEventLog();
        button(RemoteCommand::up, RemoteButtonPhase::pressed, "tidy");
        harness.settle();
        EXPECT_EQ(isRecording(), c.arms);
        EXPECT_EQ(logHas("No text field found to rewrite"), !c.arms);
        if (c.arms) {
            EXPECT_EQ(dashboard.rewriteSourceText(), c.source);
            EXPECT_EQ(dashboard.isSelectionBasedRewrite(), c.isSelection);
            EXPECT_EQ(recordingPurpose(), VoiceCapturePurpose::promptPostProcessing("tidy"));
        } else {
            // A refused press must not leave its start time, or its release would be measured as
            // the end of a hold that never recorded.
            EXPECT_TRUE(dashboard.remoteTranscriptionPressStartedAt().empty());
        }
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
}

TEST_F(VoiceRequestTriggerTest, TheAutomationShortcutTogglesItsOwnMethodOnly) {
    // Browser use is switched on as well, so when its shortcut arms nothing further down, the
    // cause is the running request and not a disabled section.
    enableAutomation(true, true, false);
    dashboard.handleAIAutomationShortcut(AIAutomationMethod::computerUse);
    dashboard.handleAIAutomationShortcut(AIAutomationMethod::computerUse);  // before collection began: arms nothing more
    harness.settle();
    ASSERT_TRUE(isRecording());
    EXPECT_EQ(dashboard.activeAIAutomationVoiceCaptureMethod(), AIAutomationMethod::computerUse);
    EXPECT_TRUE(logHas(testing::dashboardText("Dashboard.VoiceCaptureAlreadyActiveError")));

    // The finish call names a method and returns false when another one is recording, leaving that
    // recording as it was.
    EXPECT_FALSE(dashboard.finishActiveAIAutomationShortcutVoiceCaptureIfPossible(AIAutomationMethod::browserUse));
    dashboard.handleAIAutomationShortcut(AIAutomationMethod::browserUse);
    harness.settle();
    EXPECT_EQ(dashboard.activeAIAutomationMethod(), AIAutomationMethod::computerUse) << "another method arms nothing while one records";
    dashboard.handleAIAutomationShortcut(AIAutomationMethod::computerUse);
    EXPECT_FALSE(dashboard.isSonatraCapturing()) << "the same shortcut ends the recording";
    EXPECT_EQ(dashboard.activeAIAutomationVoiceCaptureMethod(), std::nullopt);
}

TEST_F(VoiceRequestTriggerTest, TheRawOutputShortcutArmsWithoutAPromptAndFinishesOnce) {
    harness.settle();
    dashboard.handleRawOutputShortcut();
    // The flag and the purpose are set within the shortcut call itself, before the queued part of
    // the arming runs. The purpose is prompt post-processing with no prompt ID, so the flag is
    // what sets raw output apart from a transcription without a prompt.
    EXPECT_TRUE(dashboard.rawOutputCaptureArmed());
    EXPECT_EQ(recordingPurpose(), VoiceCapturePurpose::promptPostProcessing(std::nullopt));
    harness.settle();
    ASSERT_TRUE(isRecording());
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
    EXPECT_TRUE(dashboard.finishActiveRawOutputVoiceCaptureIfPossible());
    EXPECT_FALSE(dashboard.rawOutputCaptureArmed());
    EXPECT_FALSE(dashboard.finishActiveRawOutputVoiceCaptureIfPossible()) << "the flag is gone";

    // Armed again while the stage is already past recording: true once, and nothing else ends.
    dashboard.set_rawOutputCaptureArmed(true);
    // A state made by hand with a fresh ID puts the dashboard past recording without a real
    // transcription. The finish call then just uses up the flag and must leave this state equal to
    // what was set.
    keelbase::SonatraExecutionState transcribing;
    transcribing.stage = keelbase::VoiceCaptureStage::transcribing(base::UUID::random(), VoiceCapturePurpose::promptPostProcessing());
    dashboard.set_sonatraExecutionState(transcribing);
    EXPECT_TRUE(dashboard.finishActiveRawOutputVoiceCaptureIfPossible());
    EXPECT_FALSE(dashboard.rawOutputCaptureArmed());
    EXPECT_EQ(dashboard.sonatraExecutionState(), transcribing);
}

TEST_F(VoiceRequestTriggerTest, ABothArmedAndSilentRequestIsCancelledWhenItsButtonEndsIt) {
    // No settle follows, so the request has its ID on the dashboard while its registration with
    // the coordinator is still queued and no audio has been collected.
    ASSERT_TRUE(dashboard.beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    // No button armed this request, so its command is set by hand; the press below is then taken
    // as the one that ends it.
    dashboard.set_activeRemoteTranscriptionCommand(RemoteCommand::up);
    EXPECT_TRUE(dashboard.handleActiveRemoteTranscriptionAction(RemoteCommand::up, RemoteButtonPhase::pressed));
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value()) << "cancelled, not processed";
    // Lets the queued registration run after the cancel. It must notice that its request is gone;
    // otherwise the coordinator would hold a request nobody ends and refuse the next one.
    harness.settle();
    EXPECT_TRUE(dashboard.voiceCoordinator().currentState().stage.is<keelbase::VoiceCaptureStage::Idle>())
        << "the cancelled request never registers";
    EXPECT_TRUE(dashboard.beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    harness.settle();
    EXPECT_TRUE(isRecording()) << "the next request arms and records";
}

// Same helpers under a second name, for the tests of what arming sets, refuses and undoes; most of
// them call the arming functions directly, without a button.
class VoiceRequestArmingTest : public VoiceRequestTriggerTest {};

// The order of the rows matters, since each builds on the settings left by the one before. "cloud
// allowed" changes nothing itself: it keeps groq from the row above, with full privacy switched
// off again. "local model not downloaded" likewise keeps the whisper row selected.
TEST_F(VoiceRequestArmingTest, TheUnavailableReasonsComeInTheirOrder) {
    // No catalogue row runs on the whisper.cpp tool today, so its reason has no case here.
    const keelbase::TranscriptionProviderDescriptor* whisper = nullptr;
    // The loop variable must stay a reference: whisper points at the catalogue's own row and is
    // read long after the loop, so a copy would leave it dangling.
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (row.id == "openai-whisper-base") whisper = &row;
    }
    ASSERT_NE(whisper, nullptr);
    ASSERT_NE(whisper->backend.localModel(), nullptr);
    const std::string modelID = whisper->backend.localModel()->id;
    // Builds a map holding this one model. A model without an entry and one whose entry says not
    // downloaded are separate rows below, and both give the same reason.
    const auto downloaded = [&](bool isDownloaded) {
        dashboard::ModelStates states;
        states[modelID].isDownloaded = isDownloaded;
        dashboard.set_localTranscriptionModelStates(states);
    };

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> reasonKey;
    };
    const Case cases[] = {
        {"active request", [&] { dashboard.set_activeSonatraRequestID(base::UUID::random()); }, "Dashboard.VoiceCaptureAlreadyActiveError"},
        {"unknown provider", [&] { changeSettings([](auto& s) { s.selectedTranscriptionProviderID = "gone"; }); },
         "Dashboard.ChooseTranscriptionModelError"},
        {"cloud under full privacy",
         [&] {
             changeSettings([](auto& s) { s.selectedTranscriptionProviderID = "groq"; });
             setFullPrivacy(true);
         },
         "Dashboard.RemoteASRDisabledByPrivacyError"},
        {"cloud allowed", [] {}, std::nullopt},
        {"local model missing", [&] { changeSettings([&](auto& s) { s.selectedTranscriptionProviderID = whisper->id; }); },
         "Dashboard.InstallSelectedLocalModelError"},
        {"local model not downloaded", [&] { downloaded(false); }, "Dashboard.InstallSelectedLocalModelError"},
        {"local model downloaded, full privacy does not matter",
         [&] {
             downloaded(true);
             setFullPrivacy(true);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the ID set by the first row, so the later rows are judged on their own condition
        // and not as a second request.
        dashboard.set_activeSonatraRequestID(std::nullopt);
        c.arrange();
        const auto reason = dashboard.transcriptionCaptureUnavailableReason();
        EXPECT_EQ(reason, c.reasonKey ? std::optional(testing::dashboardText(*c.reasonKey)) : std::nullopt);
        if (c.reasonKey) {
            // If the lookup merely handed back the key, both sides of the comparison above would
            // match without any text existing; this rules that out.
            EXPECT_NE(*reason, *c.reasonKey) << "the key has a text";
        }
        setFullPrivacy(false);
    }
    // From here the refusal goes through the arming call instead of the query: it returns false
    // and puts the same text both in the summary and at the front of the log.
    dashboard.set_activeSonatraRequestID(std::nullopt);
    changeSettings([](auto& s) { s.selectedTranscriptionProviderID = "groq"; });
    setFullPrivacy(true);
    EXPECT_FALSE(dashboard.beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.RemoteASRDisabledByPrivacyError"));
    EXPECT_EQ(dashboard.liveEventLog().front(), testing::dashboardText("Dashboard.RemoteASRDisabledByPrivacyError"));
}

TEST_F(VoiceRequestArmingTest, PurposesAndNamesOfATranscription) {
    addPrompt("formal", "Formal", keelbase::TranscriptionPromptMode::transcription);
    const std::string none = testing::dashboardText("Dashboard.NoneOption");
    ASSERT_NE(none, "Dashboard.NoneOption");
    struct Case {
        std::optional<std::string> promptID;
        std::string name;
    };
    // A prompt ID that matches no prompt still arms. The purpose keeps "deleted" as given, while
    // the summary and the log show the name used for no prompt.
    const Case cases[] = {{std::nullopt, none}, {"formal", "Formal"}, {"deleted", none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.promptID.value_or("no prompt"));
        EXPECT_TRUE(dashboard.beginTranscriptionCapture(c.promptID, VoiceCaptureInputSource::systemMicrophone));
        EXPECT_EQ(recordingPurpose(), VoiceCapturePurpose::promptPostProcessing(c.promptID));
        EXPECT_EQ(dashboard.sonatraAutomationResultSummary(),
                  base::formatLocalized(testing::dashboardText("Dashboard.TranscriptionArmedSummaryFormat"), {c.name}));
        EXPECT_EQ(dashboard.liveEventLog().front(),
                  base::formatLocalized(testing::dashboardText("Dashboard.TranscriptionArmedLogFormat"), {c.name}));
        EXPECT_EQ(dashboard.sonatraExecutionState().selectedProviderID, "groq");
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
}

TEST_F(VoiceRequestArmingTest, AnAutomationMethodArmsWhenItsSectionIsOn) {
    struct Case {
        AIAutomationMethod method;
        bool computerUse, browserUse, scriptAutomation;
        bool arms;
    };
    // The automatic method arms with script automation alone or browser use alone, and not with
    // all three off. A named method needs its own switch: browser use is refused although the two
    // others are on.
    const Case cases[] = {
        {AIAutomationMethod::auto_, false, false, true, true},  {AIAutomationMethod::auto_, false, true, false, true},
        {AIAutomationMethod::auto_, false, false, false, false}, {AIAutomationMethod::browserUse, true, false, true, false},
        {AIAutomationMethod::scriptAutomation, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(base::rawValue(c.method)));
        enableAutomation(c.computerUse, c.browserUse, c.scriptAutomation);
        // A marker that tells the outcomes apart: arming clears the summary, while a refusal for a
        // disabled section writes to the log and leaves "before" standing.
        dashboard.set_sonatraAutomationResultSummary("before");
        EXPECT_EQ(dashboard.beginAIAutomationCapture(c.method, VoiceCaptureInputSource::systemMicrophone), c.arms);
        if (c.arms) {
            EXPECT_EQ(recordingPurpose(), VoiceCapturePurpose::aiAutomation());
            EXPECT_EQ(dashboard.activeAIAutomationMethod(), c.method);
            EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), std::nullopt);
        } else {
            EXPECT_EQ(dashboard.liveEventLog().front(), testing::dashboardText("Dashboard.AIAutomationDisabledLog"));
            EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), "before");
        }
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
    // The last row left script automation on, so privacy is what refuses it here. Unlike a
    // disabled section, this refusal does replace the summary.
    setFullPrivacy(true);
    EXPECT_FALSE(dashboard.beginAIAutomationCapture(AIAutomationMethod::scriptAutomation, VoiceCaptureInputSource::systemMicrophone));
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.AIAutomationDisabledByPrivacyLog"));
}

TEST_F(VoiceRequestArmingTest, TheTargetIsTheApplicationInFrontUnlessItIsThisOne) {
    const TextInputInjection::TargetApplication editor{4242, "org.example.Editor"};
    harness.ports->frontmost = editor;
    for (const bool own : {false, true}) {
        harness.ports->frontmostIsOwn = own;
        dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "armed", VoiceCaptureInputSource::systemMicrophone);
        EXPECT_EQ(dashboard.voiceCaptureTextInjectionTarget(), own ? std::nullopt : std::optional(editor)) << own;
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
    // Two passes armed a request but the list holds one entry, so the pass with this application
    // in front prepared no paste.
    EXPECT_EQ(harness.ports->preparedPasteTargets, std::vector{editor}) << "the paste into the target is prepared as the request arms";
    dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "first", VoiceCaptureInputSource::systemMicrophone);
    const auto first = dashboard.activeSonatraRequestID();
    // A second arming while the first is active is dropped: the ID stays that of the first
    // request, and the refusal is the newest log line.
    dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "second", VoiceCaptureInputSource::systemMicrophone);
    EXPECT_EQ(dashboard.activeSonatraRequestID(), first);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Voice capture is already active");
}

// The coordinator still holds a request of its own, so it refuses the new one: the arming is
// undone whole, what had started for it included, and the next request arms.
TEST_F(VoiceRequestArmingTest, ARefusedRegistrationUndoesTheWholeArming) {
    // An output device and the mute setting are both in place so that muting is part of this
    // arming; the check that the output is not muted at the end then has something to undo.
    defineOutputDevice();
    changeSettings([](auto& s) { s.muteSystemAudioDuringDictation = true; });
    // Begun on the coordinator directly under an ID the dashboard does not know, so the dashboard
    // sees itself as idle, arms, and is turned down only at registration.
    dashboard.voiceCoordinator().beginRecording(base::UUID::random(), VoiceCapturePurpose::transcription());
    press(RemoteCommand::microphoneHold);  // the remote's microphone collects before the registration runs
    harness.settle();
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
    EXPECT_TRUE(dashboard.liveEventLog().front().starts_with("Voice capture busy: ")) << dashboard.liveEventLog().front();
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
    EXPECT_EQ(dashboard.activeVoiceCaptureInputSource(), std::nullopt);
    EXPECT_EQ(dashboard.voiceCaptureOverlayInputSource(), std::nullopt);
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), std::nullopt);
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
    EXPECT_TRUE(dashboard.sonatraCaptureFrames().empty());
    // A command left behind would make the next press of the button count as the end of a request
    // that no longer exists.
    EXPECT_EQ(dashboard.activeRemoteTranscriptionCommand(), std::nullopt);
    EXPECT_FALSE(isOutputMuted());
    EXPECT_FALSE(dashboard.audioCaptureDebug().isCapturing);
}

}  // namespace
}  // namespace mirelunefeature
