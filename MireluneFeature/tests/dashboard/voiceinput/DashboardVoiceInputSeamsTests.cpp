/*
 * Builds a DashboardVoiceInput whose surroundings are held by one fixture, then drives it through
 * arming, collecting, finishing and cancelling a voice request. The input reads and writes the
 * fixture's `rows` through get, set and modify callbacks, and its other callbacks append plain
 * strings to `asked` or `log`, which the tests then compare. Much of the input's work is posted
 * rather than done at once, so a test calls a method, checks what changed immediately, and then
 * calls settle() or advance() to let the waiting steps run. Time moves by the manual scheduler, so
 * delays cost no real waiting.
 */
#include "VoiceRequestInputSupport.h"

#include "dashboard/VoiceRequestSupport.h"
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/DecodedVoiceAudio.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mirelunefeature {
namespace {

using keelbase::AIAutomationMethod;
using keelbase::RemoteCommand;
using pellucor::RemoteButtonPhase;
using Strings = std::vector<std::string>;
using voicerequest::text;

// Voice input over nothing but its seams: the manual clock, the defaults, a capture controller
// over a simulated microphone, a real coordinator, an engine store that knows no model, and the
// rows it shares held here, with a cloud speech provider that needs nothing installed and has no
// streaming session, and the computer-use method on. Every other seam writes what it was asked
// into `asked`, the log into `log`; the names of the properties it signals land in `signalled`.
struct VoiceInputAlone {
    // The settings and rows are filled before the input is created, so it starts from a complete
    // state. The seams hold raw pointers and `this`, so the fixture must stay at one address while
    // the input lives.
    VoiceInputAlone() {
        rows.sonatraExecutionState = keelbase::SonatraExecutionState::idle();
        // A cloud speech provider that needs nothing installed and has no streaming session.
        rows.sonatraSettings.selectedTranscriptionProviderID = "groq";
        rows.sonatraSettings.automationConfiguration.computerUse.isEnabled = true;
        DashboardVoiceInput::Seams seams;
        seams.defaults = defaults.get();
        seams.scheduler = &scheduler;
        seams.audioCapture = &capture;
        seams.coordinator = &coordinator;
// The getter returns a reference into `rows`, so a test that edits a row directly is seen by the
// input on its next read. The macro parameter `name` is replaced in both the seam and the row,
// which therefore have to share a name.
#define MIRELUNE_TEST_ROW_read(type, name) seams.name.get = [this]() -> const type& { return rows.name; };
#define MIRELUNE_TEST_ROW_assigned(type, name) \
    MIRELUNE_TEST_ROW_read(type, name) seams.name.set = [this](type value) { rows.name = std::move(value); };
// Each kind builds on the one before: a `read` row gets a getter, an `assigned` row a getter and a
// setter, and a `modified` row also this callback, which changes the row in place without copying
// it out and back.
#define MIRELUNE_TEST_ROW_modified(type, name) \
    MIRELUNE_TEST_ROW_assigned(type, name) seams.name.modify = [this](const std::function<void(type&)>& change) { change(rows.name); };
// Pastes the kind onto the prefix to pick the macro: a row listed as `assigned` becomes
// MIRELUNE_TEST_ROW_assigned(type, name).
#define MIRELUNE_TEST_ROW(kind, type, name) MIRELUNE_TEST_ROW_##kind(type, name)
        // Wires the whole shared list in one go. Each expansion ends with its own semicolon, so
        // none follows here.
        MIRELUNE_VOICE_INPUT_SHARED_ROWS(MIRELUNE_TEST_ROW)
#undef MIRELUNE_TEST_ROW
#undef MIRELUNE_TEST_ROW_modified
#undef MIRELUNE_TEST_ROW_assigned
#undef MIRELUNE_TEST_ROW_read
        seams.log = [this](Strings lines) { log.insert(log.end(), lines.begin(), lines.end()); };
        // Makes a callback without arguments that records a fixed phrase. The inner lambda copies
        // `what`, because the parameter is gone by the time the seam is called.
        const auto asking = [this](std::string what) { return [this, what] { asked.push_back(what); }; };
        seams.dismissResult = asking("dismiss the result");
        seams.clearError = asking("clear the error");
        seams.syncButtonRouting = asking("sync the buttons");
        seams.cancelSummaryAutoDismiss = asking("cancel the summary's dismiss");
        seams.forgetSelectionRewrite = asking("forget the selection rewrite");
        seams.cancelSelectionRewrite = [this](bool) { asked.push_back("cancel the selection rewrite"); };
        seams.setDeliveryTarget = [this](auto) { asked.push_back("set the delivery target"); };
        // The written return type matters: without it the lambda would deduce a value and hand out
        // a copy instead of a reference to the member.
        seams.rewriteTarget.get = [this]() -> const std::optional<TextInputInjection::TextTarget>& { return rewriteTarget; };
        seams.rewriteTarget.set = [this](std::optional<TextInputInjection::TextTarget> target) { rewriteTarget = std::move(target); };
        seams.clearRewriteCapture = asking("clear the rewrite capture");
        seams.finishCollection = [this](std::optional<keelbase::RemoteCommand>) {
            // The number of frames held at the moment of the call goes into the phrase, so a test
            // can tell a finish with 0 frames from one with 2.
            asked.push_back("finish the collection of " + std::to_string(rows.sonatraCaptureFrames.size()) + " frames");
        };
        seams.cancelRequest = asking("cancel the request");
        seams.tearDownEndedRequest = asking("tear down the request");
        seams.endCapture = [this](auto) { asked.push_back("end the capture"); };
        seams.releaseCapture = [this] {
            asked.push_back("release the capture");
            // An empty pointer stands for having no realtime capture to hand back.
            return std::shared_ptr<sonatra::RealtimeTranscriptionCapture>();
        };
        seams.resetButtonState = asking("reset the buttons");
        seams.muteOutput = asking("mute the output");
        seams.restoreOutput = asking("restore the output");
        seams.engineStore = [this] { return engineStore; };
        seams.showLoadedModels = asking("show the loaded models");
        input = std::make_unique<DashboardVoiceInput>(std::move(seams));
        // The connection has no context object and ends with its sender. `input` is destroyed
        // before `signalled`, so the lambda does not outlive the vector it writes to.
        QObject::connect(input.get(), &DashboardVoiceInput::changed, [this](DashboardProperty property) { signalled.push_back(property); });
    }

    // Lets the main thread's posted work and the capture controller's queue run.
    void settle() {
        // One round is not enough when a step posts another: the capture queue may post to the
        // main thread, whose work may schedule a task, which may post again. Four rounds let such
        // chains play out. The clock is not moved here.
        for (int round = 0; round < 4; ++round) {
            capture.drain();
            platform::testing::processEvents();
            scheduler.runDue();
        }
    }
    void advance(double seconds) {
        // Moving the clock makes timed tasks due; settling afterwards runs whatever those tasks
        // posted.
        scheduler.advance(platform::Duration{seconds});
        settle();
    }
    // 20 ms of 16 kHz audio that the decoder reports with the peak `peak`.
    static sondrift::DecodedVoiceAudio blockPeakingAt(float peak) {
        sondrift::DecodedVoiceAudio audio = testing::voiceBlock();
        // Replaces just the reported peak; the samples stay as voiceBlock() made them, so the two
        // need not agree.
        audio.peakLevel = peak;
        return audio;
    }
    // Matches a whole entry, not a part of it, and says nothing about order or repetition.
    bool asks(const std::string& what) const { return std::find(asked.begin(), asked.end(), what) != asked.end(); }
    bool logs(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Null unless the rows' stage is recording. The pointer leads into `rows`, so it must not be
    // kept across a change of stage.
    const keelbase::VoiceCapturePurpose* recordingPurpose() const {
        const auto* recording = std::get_if<keelbase::VoiceCaptureStage::Recording>(&rows.sonatraExecutionState.stage.value);
        return recording ? &recording->purpose : nullptr;
    }

    struct Rows {
// The fields come from the same list as the seams, so a row added there appears in both. The
// braces value-initialize it, which gives numbers and flags zero or false instead of an
// indeterminate value.
#define MIRELUNE_TEST_ROW_FIELD(kind, type, name) type name{};
        MIRELUNE_VOICE_INPUT_SHARED_ROWS(MIRELUNE_TEST_ROW_FIELD)
#undef MIRELUNE_TEST_ROW_FIELD
    };

    // The capture controller's queue needs the application object.
    struct Application {
        // Being a member declared ahead of `capture`, this runs before the controller is
        // constructed, as members are initialized in declaration order.
        Application() { platform::ui::testing::ensureWidgetApplication(); }
    } application;
    // Declared before `capture`, whose paths are built from it, and so destroyed after it.
    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::shared_ptr<platform::testing::SimulatedMicrophoneSource> microphone = std::make_shared<platform::testing::SimulatedMicrophoneSource>();
    sondrift::SiriRemoteAudioCaptureController capture{home.path() / "MireluneAudio.shared", home.path() / "plugin-root", microphone,
                                                       std::make_shared<platform::testing::SimulatedAudioHardware>()};
    sonatra::SonatraTranscriptionCoordinator coordinator;
    std::shared_ptr<sonatra::LocalTranscriptionEngineStore> engineStore = std::make_shared<sonatra::LocalTranscriptionEngineStore>(
        std::vector<keelbase::LocalTranscriptionModelDescriptor>{}, nullptr, nullptr, keelbase::LocalTranscriptionEngineUnloadPolicy::never());
    Rows rows;
    std::optional<TextInputInjection::TextTarget> rewriteTarget;
    Strings asked;
    Strings log;
    std::vector<DashboardProperty> signalled;
    // Kept last so that it is destroyed first, while the scheduler, controller, coordinator and
    // rows it points to still exist. Members it uses belong above it.
    std::unique_ptr<DashboardVoiceInput> input;
};

// Each of the input side's tasks that waits (for the main thread's next turn, the remote's drain,
// the clock) runs its step when it comes due. Once the input side has gone, none does: the
// shared rows stay as they were and, under the sanitizer, nothing of the gone object is touched.
TEST(DashboardVoiceInputSeamsTest, TasksComingDueAfterTheInputSideHasGoneDoNothing) {
    struct Case {
        const char* name;
        std::function<void(VoiceInputAlone&)> start;  // leaves a task waiting
        std::function<bool(VoiceInputAlone&)> stepRan;
    };
    const auto requestArmed = [](VoiceInputAlone& f) { return f.rows.activeSonatraRequestID.has_value(); };
    const Case cases[] = {
        {"a press arms on the main thread's next turn",
         [](VoiceInputAlone& f) { f.input->handleRemoteTranscriptionAction(RemoteCommand::up, RemoteButtonPhase::pressed, {}); },
         requestArmed},
        {"the automation shortcut arms on the next turn",
         [](VoiceInputAlone& f) { f.input->handleAIAutomationShortcut(AIAutomationMethod::computerUse); }, requestArmed},
        {"an armed request registers and starts collecting on the next turn",
         [](VoiceInputAlone& f) { f.input->beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone); },
         [](VoiceInputAlone& f) { return f.rows.isSonatraCapturing; }},
        {"the remote's release finishes the recording after the drain and the wait for a first frame",
         [](VoiceInputAlone& f) {
             f.input->handleRemoteTranscriptionAction(RemoteCommand::microphoneHold, RemoteButtonPhase::pressed, {});
             // The press only arms on a later turn, so it has to settle before there is a
             // recording for the release to finish.
             f.settle();
             // A failed ASSERT returns from this lambda alone, not from the test; it also requires
             // the lambda to return void.
             ASSERT_TRUE(f.rows.isSiriRemoteMicrophoneCaptureActive);
             f.input->handleActiveRemoteTranscriptionAction(RemoteCommand::microphoneHold, RemoteButtonPhase::released);
         },
         [](VoiceInputAlone& f) { return f.asks("finish the collection of 0 frames"); }},
        {"a changed model choice preloads the model half a second later",
         [](VoiceInputAlone& f) {
             // The copy is taken before the edits, so the call receives settings that differ from
             // the current rows in both the provider and the startup flag.
             const keelbase::SonatraSettings cloud = f.rows.sonatraSettings;
             f.rows.sonatraSettings.selectedTranscriptionProviderID = "openai-whisper-base";
             f.rows.sonatraSettings.loadLocalModelOnStartup = true;
             f.input->scheduleSelectedLocalModelStartupPreloadIfNeeded(cloud);
         },
         // The store knows no model: the failed load still shows what is loaded.
         [](VoiceInputAlone& f) { return f.asks("show the loaded models"); }},
    };
    for (const Case& c : cases) {
        // The kept run is the control: it shows that the step does happen within the time allowed,
        // without which its absence in the other run would prove nothing.
        for (const bool inputGoes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inputGoes ? ": the input side gone" : ": kept"));
            VoiceInputAlone fixture;
            c.start(fixture);
            // Had the step already run inside start(), destroying the input afterwards would no
            // longer test a waiting task.
            ASSERT_FALSE(c.stepRan(fixture)) << "the step waits";

            // Destroys the input alone; the scheduler and event queue live on and may still hold
            // its tasks.
            if (inputGoes) fixture.input.reset();
            // Twenty passes of 0.05 s make one second, which covers the half-second preload delay.
            // The small steps also give a task scheduled by an earlier pass time to come due.
            for (int pass = 0; pass < 20; ++pass) fixture.advance(0.05);
            EXPECT_EQ(c.stepRan(fixture), !inputGoes);
        }
    }
}

struct RefusedArming {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing; one with a
    // capture would not convert.
    void (*prepare)(VoiceInputAlone&);
    // A key rather than the wording: text() turns it into the string expected in the reason, the
    // log and the summary alike.
    const char* reasonKey;
};

// Each case spoils one condition of a fixture that could otherwise arm, so the expected reason can
// be traced to that change.
TEST(DashboardVoiceInputSeamsTest, ArmingIsRefusedWithItsReasonInTheLogAndTheSummary) {
    const RefusedArming cases[] = {
        {"a request already runs", [](VoiceInputAlone& v) { v.rows.activeSonatraRequestID = base::UUID::random(); },
         "Dashboard.VoiceCaptureAlreadyActiveError"},
        {"no known speech provider",
         [](VoiceInputAlone& v) { v.rows.sonatraSettings.selectedTranscriptionProviderID = "no-such-provider"; },
         "Dashboard.ChooseTranscriptionModelError"},
        {"full privacy keeps the microphone off the network",
         [](VoiceInputAlone& v) { mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *v.defaults); },
         "Dashboard.RemoteASRDisabledByPrivacyError"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        VoiceInputAlone voice;
        refused.prepare(voice);
        // Remembered because the cases differ: the first already has an identifier, which must
        // survive, while the other two have none and must still have none afterwards.
        const auto runningRequest = voice.rows.activeSonatraRequestID;

        EXPECT_EQ(voice.input->transcriptionCaptureUnavailableReason(), text(refused.reasonKey));
        EXPECT_FALSE(voice.input->beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
        // Gives posted work a chance to run, so that the checks below would also catch an arming
        // that was merely late.
        voice.settle();

        EXPECT_TRUE(voice.logs(text(refused.reasonKey)));
        EXPECT_EQ(voice.rows.sonatraAutomationResultSummary, text(refused.reasonKey));
        EXPECT_EQ(voice.rows.activeSonatraRequestID, runningRequest);
        EXPECT_EQ(voice.recordingPurpose(), nullptr);
        EXPECT_FALSE(voice.coordinator.currentState().stage.is<keelbase::VoiceCaptureStage::Recording>());
        // A successful arming asks for this, as the next test shows; its absence means the refusal
        // leaves the summary's automatic dismissal alone.
        EXPECT_FALSE(voice.asks("cancel the summary's dismiss"));
    }
}

// Follows one request through its stages: armed, registered with the coordinator, given a
// microphone route, fed two blocks and finished. The checks between the steps pin down which state
// may change at which stage.
TEST(DashboardVoiceInputSeamsTest, ARegisteredRequestCollectsFromTheSelectedMicrophoneAndHandsItsFramesOver) {
    VoiceInputAlone voice;
    // Set so that the mute is expected once collecting begins.
    voice.rows.sonatraSettings.muteSystemAudioDuringDictation = true;

    ASSERT_TRUE(voice.input->beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    // Armed at once; the collection waits for the coordinator's registration.
    ASSERT_TRUE(voice.rows.activeSonatraRequestID);
    // The shared stage already says recording here, although isSonatraCapturing stays false until
    // the posted registration has run. Code reading the rows must not take one for the other.
    ASSERT_NE(voice.recordingPurpose(), nullptr);
    EXPECT_EQ(voice.rows.activeVoiceCaptureInputSource, VoiceCaptureInputSource::systemMicrophone);
    EXPECT_EQ(voice.rows.voiceCaptureOverlayInputSource, VoiceCaptureInputSource::systemMicrophone);
    // No prompt was passed, so the summary is formatted with the text for no prompt.
    EXPECT_EQ(voice.rows.sonatraAutomationResultSummary,
              voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", text("Dashboard.NoneOption")));
    // What an earlier request may have left behind is cleared on arming. The loop checks that each
    // was asked for, not in which order.
    for (const char* withdrawn : {"dismiss the result", "forget the selection rewrite", "clear the rewrite capture", "clear the error",
                                  "cancel the summary's dismiss", "set the delivery target"}) {
        EXPECT_TRUE(voice.asks(withdrawn)) << withdrawn;
    }
    EXPECT_FALSE(voice.rows.isSonatraCapturing);

    voice.settle();
    EXPECT_TRUE(voice.coordinator.currentState().stage.is<keelbase::VoiceCaptureStage::Recording>());
    EXPECT_TRUE(voice.rows.isSonatraCapturing);
    EXPECT_EQ(voice.rows.sonatraAutomationResultSummary, text("Dashboard.TranscriptionListeningSummary"));
    EXPECT_TRUE(voice.asks("mute the output"));
    // No route is known yet: the microphone waits for the controller's snapshot that lists one.
    EXPECT_FALSE(voice.rows.isSystemMicrophoneVoiceCaptureActive);

    keelbase::AudioInputDevice microphone{.id = "mic", .name = "Desk microphone", .uid = "desk-mic", .inputChannelCount = 1};
    // The snapshot is idle but lists a route, and that is enough to start the waiting microphone;
    // no second call to begin is needed.
    voice.input->handleAudioCaptureSnapshot(sondrift::AudioCaptureDebugSnapshot::idle({microphone}));
    EXPECT_EQ(voice.input->audioCaptureDebug().availableRoutes, std::vector{microphone});
    EXPECT_EQ(voice.input->selectedTranscriptionInputDevice(), microphone);
    EXPECT_TRUE(voice.rows.isSystemMicrophoneVoiceCaptureActive);

    // The peaks are chosen to show the decay: after 0.5 the level falls to 0.5 × 0.35 = 0.175, and
    // the second block's 0.1 lies below that. A second peak above 0.175 would not isolate the
    // decay.
    voice.input->handleDecodedVoiceAudio(VoiceInputAlone::blockPeakingAt(0.5f));
    voice.input->handleDecodedVoiceAudio(VoiceInputAlone::blockPeakingAt(0.1f));
    // Both rows take in both blocks, so the accepted frames are kept beside the captured ones and
    // not instead of them.
    EXPECT_EQ(voice.rows.sonatraCaptureFrames.size(), 2u);
    EXPECT_EQ(voice.rows.voiceFocusAcceptedFrames.size(), 2u);
    // The level falls to 35 % per block without a new peak above it.
    EXPECT_FLOAT_EQ(voice.input->voiceCaptureLivePeakLevel(), 0.5f * 0.35f);
    EXPECT_NE(std::find(voice.signalled.begin(), voice.signalled.end(), DashboardProperty::voiceCaptureLivePeakLevel), voice.signalled.end());
    EXPECT_NE(std::find(voice.signalled.begin(), voice.signalled.end(), DashboardProperty::audioCaptureDebug), voice.signalled.end());

    voice.input->finishActiveVoiceCaptureIfPossible();
    // The count is read from the rows during the call, so the two frames must still be there when
    // the finish is handed over.
    EXPECT_TRUE(voice.asks("finish the collection of 2 frames"));
}

// Takes the speech test through arming, a refused second arming, a cancel and a cancel with
// nothing left to end.
TEST(DashboardVoiceInputSeamsTest, TheSpeechTestIsArmedOnceAndItsCancelReleasesTheCaptureAndTheOutput) {
    VoiceInputAlone voice;

    voice.input->armSonatraTranscriptionTest();
    ASSERT_NE(voice.recordingPurpose(), nullptr);
    EXPECT_TRUE(voice.recordingPurpose()->is<keelbase::VoiceCapturePurpose::TranscriptionTest>());
    EXPECT_EQ(voice.rows.sonatraAutomationResultSummary, text("Dashboard.TranscriptionTestArmedSummary"));
    EXPECT_TRUE(voice.logs(text("Dashboard.TranscriptionTestArmedLog")));
    // Lets the coordinator register the request; otherwise the later check that it is not
    // recording would hold even if the cancel never reached it.
    voice.settle();
    EXPECT_TRUE(voice.coordinator.currentState().stage.is<keelbase::VoiceCaptureStage::Recording>());

    // A second arming while the test runs is refused and leaves the first request.
    const auto requestID = voice.rows.activeSonatraRequestID;
    // Emptied so that the comparison below proves the refusal logs exactly one line.
    voice.log.clear();
    voice.input->armSonatraTranscriptionTest();
    EXPECT_EQ(voice.rows.activeSonatraRequestID, requestID);
    EXPECT_EQ(voice.log, Strings{text("Dashboard.VoiceCaptureAlreadyActiveError")});

    // Drops what arming asked for, leaving just the cancel's own calls for the comparison.
    voice.asked.clear();
    voice.input->cancelSonatraTranscriptionTest();
    EXPECT_FALSE(voice.rows.activeSonatraRequestID);
    EXPECT_FALSE(voice.coordinator.currentState().stage.is<keelbase::VoiceCaptureStage::Recording>());
    EXPECT_EQ(voice.rows.sonatraAutomationResultSummary, text("Dashboard.TranscriptionTestCancelledSummary"));
    EXPECT_TRUE(voice.rows.sonatraAutomationResultIsCancellation);
    // Comparing whole vectors fixes the order as well as the content: the capture is released
    // before the output is restored, and ending the capture comes last. An added or moved call
    // fails here.
    EXPECT_EQ(voice.asked, (Strings{"release the capture", "restore the output", "clear the error", "sync the buttons", "end the capture"}));

    // Nothing is left to cancel.
    voice.asked.clear();
    // With no active request the cancel asks for nothing, so a repeated cancel does not restore
    // the output or release a capture twice.
    voice.input->cancelSonatraTranscriptionTest();
    EXPECT_TRUE(voice.asked.empty());
}

}  // namespace
}  // namespace mirelunefeature
