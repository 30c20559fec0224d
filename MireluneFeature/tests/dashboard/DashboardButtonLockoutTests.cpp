/*
 * Checks which remote buttons the dashboard's lockout takes for itself, and what it does with
 * them. Most of the work is one table of situations, each set up on a shared fixture, given a
 * single button phase, and judged by the return value, the recorded port calls and the state left
 * behind. The tests after it start a request first, so they can follow that request until it ends.
 * The last test sends events through the HID service instead of calling the lockout, to show that
 * a taken button has no later effect.
 */
#include "VoiceRequestTestSupport.h"

#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/ConnectedRemoteHIDService.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <pellucor/PellucorEvent.h>
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>

#include <functional>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using mireluneoverlays::TranscriptionResultPresentation;
using pellucor::RemoteButtonPhase;
using testing::DashboardHarness;

constexpr auto pressed = RemoteButtonPhase::pressed;
constexpr auto released = RemoteButtonPhase::released;

// The members are public because the table's lambdas reach them through a reference to this class.
// The test body belongs to a class derived from it, and protected members could not be used
// through a base reference there.
class DashboardButtonLockoutTest : public ::testing::Test {
public:
    // Must stay declared before the dashboard reference, which is initialised from it; members are
    // initialised in declaration order.
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    // One ID serves as both the stage's request and the proposal's request, so a row decides
    // whether the two match by what it passes to proposeFor.
    const base::UUID stageID = base::UUID::random();

    // The dashboard already exists by now, made by the member initialiser above, so the harness is
    // settled before a test records any calls.
    void SetUp() override { harness.settle(); }

    // Writes the execution state directly and starts no request. Tests that check the active
    // request therefore call startRecordingRequest first.
    void setStage(VoiceCaptureStage stage) { dashboard.set_sonatraExecutionState({std::move(stage)}); }
    // No options at all (nullopt) means a result with nothing to choose from. The index is not
    // checked against the options here, so the caller has to pass one that fits.
    void showResult(std::optional<std::vector<std::string>> options, std::int64_t selected) {
        dashboard.setTranscriptionResultPresentation(TranscriptionResultPresentation(
            "fixed text", std::nullopt, std::string("fix text"), options, TranscriptionResultPresentation::Mode::rewrite, false));
        // Set after the presentation, so the index passed in is the one that stands when the
        // button arrives.
        dashboard.setSelectedOptionIndex(selected);
    }
    // Only the request ID varies between callers: the stage's own ID gives a proposal that select
    // may confirm, a random one gives a proposal that belongs elsewhere.
    void proposeFor(base::UUID requestID) {
        sonatra::SonatraAutomationProposal proposal;
        proposal.requestID = requestID;
        proposal.proposedInstruction = "open the mail";
        dashboard.set_pendingAIAutomationProposal(proposal);
    }
    // The seams' and ports' calls, without the sounds.
    std::vector<std::string> calls() const {
        std::vector<std::string> result;
        for (const auto& call : harness.ports->calls()) {
            // The filter keeps the recorded order, so comparing the result with a list checks the
            // order of the calls and the absence of extra ones. A row that expects no calls still
            // passes if a sound was played.
            if (!call.starts_with("sound")) result.push_back(call);
        }
        return result;
    }
};

// Where a row sets up several situations at once, its expected calls show which one wins: the
// error panel comes before a result, and a result comes before an automation that awaits
// confirmation.
TEST_F(DashboardButtonLockoutTest, TheFirstSituationThatHoldsDecidesWhatAButtonDoes) {
    // The ports record the ID as text after the call's name, so the expected strings are built
    // from the same text.
    const std::string id = stageID.uuidString();
    const std::vector<std::string> none;
    // The field consumed is the expected return value, and calls is the complete expected list, so
    // an empty list means that the button is taken, or passed on, without any port being asked.
    struct Case {
        const char* name;
        std::function<void(DashboardButtonLockoutTest&)> setup;
        RemoteCommand command;
        RemoteButtonPhase phase;
        bool consumed;
        std::vector<std::string> calls;
        // May be null where the return value, the calls and the unchanged stage say everything; a
        // std::function made from nullptr tests false.
        std::function<void(DashboardButtonLockoutTest&)> check;
    };
    // Takes the fixture as a parameter and captures nothing, so it serves both as a row's whole
    // setup and as one step inside another row's setup.
    const auto errorShown = [](DashboardButtonLockoutTest& t) {
        t.dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The model is gone."));
    };
    const auto errorStays = [](DashboardButtonLockoutTest& t) { EXPECT_TRUE(t.dashboard.sonatraErrorPresentation()); };
    const auto selected = [](std::int64_t index) {
        // The index is captured by value because the outer lambda's parameter is gone by the time
        // the check runs.
        return [index](DashboardButtonLockoutTest& t) {
            EXPECT_TRUE(t.dashboard.transcriptionResultPresentation());
            EXPECT_EQ(t.dashboard.selectedOptionIndex(), index);
        };
    };
    // Valid indexes are 0 to 2. Up on 0 stays at 0 and down on 2 stays at 2, so the selection
    // stops at the ends and does not wrap around.
    const std::vector<std::string> three{"one", "two", "three"};
    const std::vector<Case> cases{
        {"error panel, back pressed", errorShown, RemoteCommand::back, pressed, true, {"overlay syncSonatraErrorOverlay"},
         [](DashboardButtonLockoutTest& t) { EXPECT_FALSE(t.dashboard.sonatraErrorPresentation()); }},
        {"error panel, back released", errorShown, RemoteCommand::back, released, true, none, errorStays},
        {"error panel, home pressed", errorShown, RemoteCommand::home, pressed, true, none, errorStays},
        {"error panel over a result, left pressed",
         [&](DashboardButtonLockoutTest& t) {
             // With the result alone, left would dismiss it. Here the result survives with index
             // 1, so the press never got past the error panel.
             errorShown(t);
             t.showResult(three, 1);
         },
         RemoteCommand::left, pressed, true, none, selected(1)},
        {"result, up on the first option", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 0); }, RemoteCommand::up, pressed,
         true, none, selected(0)},
        {"result, up on the second option", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 1); }, RemoteCommand::up, pressed,
         true, none, selected(0)},
        {"result, down on the first option", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 0); }, RemoteCommand::down,
         pressed, true, none, selected(1)},
        {"result, down on the last option", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 2); }, RemoteCommand::down,
         pressed, true, none, selected(2)},
        {"result without options, down", [](DashboardButtonLockoutTest& t) { t.showResult(std::nullopt, 0); }, RemoteCommand::down,
         pressed, true, none, selected(0)},
        {"result, down released", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 0); }, RemoteCommand::down, released, true,
         none, selected(0)},
        {"result, right pressed", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 1); }, RemoteCommand::right, pressed, true,
         none, selected(1)},
        {"result, select pressed", [&](DashboardButtonLockoutTest& t) { t.showResult(three, 1); }, RemoteCommand::select, pressed,
         true, {"result confirmCurrentTranscriptionResult"}, selected(1)},
        {"result over an automation awaiting confirmation, select pressed",
         [&](DashboardButtonLockoutTest& t) {
             // The stage and the matching proposal would make select confirm the automation. The
             // result lies over them, so select confirms the result and the automation port hears
             // nothing.
             t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID));
             t.proposeFor(t.stageID);
             t.showResult(three, 0);
         },
         RemoteCommand::select, pressed, true, {"result confirmCurrentTranscriptionResult"}, selected(0)},
        {"recording, back released",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::recording(t.stageID, VoiceCapturePurpose::transcription())); },
         RemoteCommand::back, released, true, none, nullptr},
        {"transcribing, home pressed",
         [](DashboardButtonLockoutTest& t) {
             // Home has no job during a transcription, yet it is still taken, so it cannot set off
             // its usual action in the middle of a request.
             t.setStage(VoiceCaptureStage::transcribing(t.stageID, VoiceCapturePurpose::transcription()));
         },
         RemoteCommand::home, pressed, true, none, nullptr},
        {"processing, back released",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::processing(t.stageID, VoiceCapturePurpose::transcription())); },
         RemoteCommand::back, released, true, none, nullptr},
        {"awaiting confirmation, back pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID)); },
         RemoteCommand::back, pressed, true, {"automation cancelPendingAIAutomation " + id}, nullptr},
        {"awaiting confirmation of its own proposal, select pressed",
         [](DashboardButtonLockoutTest& t) {
             // Both carry the same ID, which is the condition for select to confirm, and that ID
             // is passed on to the port.
             t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID));
             t.proposeFor(t.stageID);
         },
         RemoteCommand::select, pressed, true, {"automation confirmPendingAIAutomation " + id}, nullptr},
        {"awaiting confirmation, another request's proposal, select pressed",
         [](DashboardButtonLockoutTest& t) {
             // The stage and the proposal now name different requests. Select is taken but
             // confirms nothing, so a proposal cannot be confirmed under another request's stage.
             t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID));
             t.proposeFor(base::UUID::random());
         },
         RemoteCommand::select, pressed, true, none, nullptr},
        {"awaiting confirmation without a proposal, select pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID)); },
         RemoteCommand::select, pressed, true, none, nullptr},
        {"awaiting confirmation, select released",
         [](DashboardButtonLockoutTest& t) {
             // The same setup as the confirming row, with only the phase changed. The press does
             // the work and the release is swallowed, otherwise one click would confirm twice.
             t.setStage(VoiceCaptureStage::awaitingAutomationConfirmation(t.stageID));
             t.proposeFor(t.stageID);
         },
         RemoteCommand::select, released, true, none, nullptr},
        {"automation running, back pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::automationRunning(t.stageID)); }, RemoteCommand::back,
         pressed, true, {"automation cancelPendingAIAutomation " + id}, nullptr},
        {"automation running, select pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::automationRunning(t.stageID)); }, RemoteCommand::select,
         pressed, true, none, nullptr},
        {"automation completed, select pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::automationCompleted(t.stageID)); }, RemoteCommand::select,
         pressed, true, {"automation dismissAutomationCompletion"}, nullptr},
        {"automation completed, back pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::automationCompleted(t.stageID)); }, RemoteCommand::back,
         pressed, true, {"automation dismissAutomationCompletion"}, nullptr},
        {"automation completed, microphone held",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::automationCompleted(t.stageID)); },
         RemoteCommand::microphoneHold, pressed, true, none, nullptr},
        {"idle, select pressed", [](DashboardButtonLockoutTest&) {}, RemoteCommand::select, pressed, false, none, nullptr},
        {"idle with an automation summary still shown, back pressed",
         [](DashboardButtonLockoutTest& t) { t.dashboard.set_sonatraAutomationResultSummary("Opened the mail."); }, RemoteCommand::back,
         pressed, false, none, nullptr},
        {"failed with its panel dismissed, volume up pressed",
         [](DashboardButtonLockoutTest& t) { t.setStage(VoiceCaptureStage::failed(t.stageID, "The model is gone.")); },
         RemoteCommand::volumeUp, pressed, false, none, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        // Cleared after the setup, so calls caused by the setters do not count as the button's.
        harness.ports->clear();
        // Read after the setup, so it is this row's own stage. It must be unchanged afterwards
        // even in the rows that cancel or dismiss, where the expected effect is the recorded port
        // call.
        const VoiceCaptureStage stage = dashboard.sonatraExecutionState().stage;
        EXPECT_EQ(dashboard.handleSonatraButtonLockout(c.command, c.phase), c.consumed);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(dashboard.sonatraExecutionState().stage, stage);
        // Calling an empty std::function would throw.
        if (c.check) c.check(*this);
        // The rows share one fixture, so whatever a setup can set is undone here. An error panel
        // left over, for instance, would take the next row's button before its own situation was
        // reached. A new kind of setup needs its reset added here.
        dashboard.setSonatraErrorPresentation(std::nullopt);
        dashboard.setTranscriptionResultPresentation(std::nullopt);
        dashboard.setSelectedOptionIndex(0);
        dashboard.set_pendingAIAutomationProposal(std::nullopt);
        dashboard.set_sonatraAutomationResultSummary(std::nullopt);
        setStage(VoiceCaptureStage::idle());
    }
}

// The result starts on index 1 and with a target application set, so that both resets can be seen;
// with index 0 the check on the selection would prove nothing.
TEST_F(DashboardButtonLockoutTest, LeftOrBackDismissesTheResultAndForgetsTheTargetApplication) {
    for (const RemoteCommand command : {RemoteCommand::left, RemoteCommand::back}) {
        SCOPED_TRACE(std::string(base::rawValue(command)));
        showResult(std::vector<std::string>{"one", "two"}, 1);
        dashboard.setVoiceCaptureTextInjectionTarget(TextInputInjection::TargetApplication{4242, "org.example.Editor"});
        harness.ports->clear();

        EXPECT_TRUE(dashboard.handleSonatraButtonLockout(command, pressed));

        EXPECT_FALSE(dashboard.transcriptionResultPresentation());
        EXPECT_EQ(dashboard.selectedOptionIndex(), 0);
        EXPECT_FALSE(dashboard.voiceCaptureTextInjectionTarget());
        // The list is exact: dismissing updates the overlay once and does not confirm the result
        // on the way out.
        EXPECT_EQ(calls(), std::vector<std::string>{"syncTranscriptionResultOverlay"});
        // With the panel gone, the release that follows passes on.
        EXPECT_FALSE(dashboard.handleSonatraButtonLockout(command, released));
    }
}

// Unlike the table's rows, these have an active request, so back can be seen to end it and to
// return the state to idle.
TEST_F(DashboardButtonLockoutTest, BackCancelsARequestThatIsTranscribedOrProcessed) {
    // The stages are given as functions because each needs the ID of a request that is only
    // started inside the loop.
    for (const auto& stageOf : std::vector<std::function<VoiceCaptureStage(base::UUID)>>{
             [](base::UUID id) { return VoiceCaptureStage::transcribing(id, VoiceCapturePurpose::transcription()); },
             [](base::UUID id) { return VoiceCaptureStage::processing(id, VoiceCapturePurpose::promptPostProcessing("polish")); }}) {
        const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
        // Moves the stage on under the same ID, so the stage and the active request still belong
        // together when back arrives.
        setStage(stageOf(id));

        EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::back, pressed));

        EXPECT_FALSE(dashboard.activeSonatraRequestID());
        EXPECT_EQ(dashboard.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
        // The press has already returned the dashboard to idle, so nothing claims the release and
        // it passes on.
        EXPECT_FALSE(dashboard.handleSonatraButtonLockout(RemoteCommand::back, released));
        // Settles what the cancelled request left behind before the next round starts another one.
        harness.settle();
    }
}

// Panel and recording are closed by separate presses, so dismissing an error cannot cost the user
// the recording underneath it.
TEST_F(DashboardButtonLockoutTest, BackOnTheErrorPanelOverARecordingClosesOnlyThePanel) {
    const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The model is gone."));

    EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::back, pressed));
    EXPECT_FALSE(dashboard.sonatraErrorPresentation());
    // The same ID and a running capture show that the recording was left alone, not stopped and
    // started anew.
    EXPECT_EQ(dashboard.activeSonatraRequestID(), id);
    EXPECT_TRUE(dashboard.isSonatraCapturing());

    // The next back reaches the recording.
    EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::back, pressed));
    EXPECT_FALSE(dashboard.activeSonatraRequestID());
    harness.settle();
}

TEST_F(DashboardButtonLockoutTest, WhileRecordingTheButtonsButBackGoToTheRequestsTrigger) {
    testing::startRecordingRequest(dashboard, VoiceCapturePurpose::transcription());
    // Marks play/pause as the button that armed the request. Home, pressed first, does not match
    // it and so leaves the capture running.
    dashboard.set_activeRemoteTranscriptionCommand(RemoteCommand::playPause);

    EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::home, pressed));
    EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::home, released));
    EXPECT_TRUE(dashboard.isSonatraCapturing()) << "another button is taken and does nothing";

    // A second press of the button that armed the request ends its recording; its release is
    // then the trigger's to swallow.
    EXPECT_TRUE(dashboard.handleSonatraButtonLockout(RemoteCommand::playPause, pressed));
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    // The release has not arrived yet at this point; the command is noted here so that it can be
    // recognised when it does.
    EXPECT_TRUE(dashboard.consumedRemoteTranscriptionReleaseCommands().contains(RemoteCommand::playPause));
    harness.settle();
}

// The remote's road asks the lockout first: a consumed button reaches neither its binding, nor
// the gestures, nor the remote microphone.
TEST_F(DashboardButtonLockoutTest, AConsumedButtonGoesNoFurtherOnTheRemotesRoad) {
    // Gives home a visible effect. Without a binding, the empty list of posted keys below would
    // prove nothing.
    harness.bindings->setAction(padquillsettings::RemoteAction::shortcut(testing::commandShift4()), RemoteCommand::home, "global");
    const auto deliver = [&](RemoteCommand command, RemoteButtonPhase phase) {
        // Enters where the remote's events come in, not at the lockout, so the whole way to the
        // binding and the microphone is exercised.
        dashboard.connectedHIDService().onTransportEvents({pellucor::PellucorEvent::button(command, phase)});
        harness.settle();
    };
    dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The model is gone."));
    harness.input->clear();

    // The microphone button is held around the home click and released only after the checks. A
    // capture seen as not running was therefore never started, not merely ended by the release.
    deliver(RemoteCommand::microphoneHold, pressed);
    deliver(RemoteCommand::home, pressed);
    deliver(RemoteCommand::home, released);
    EXPECT_FALSE(dashboard.audioCaptureController().isCapturing());
    EXPECT_TRUE(testing::posted(*harness.input).empty());
    deliver(RemoteCommand::microphoneHold, released);

    // The counter-check: the same two home events, now without the panel, post the shortcut's down
    // and up, so it was the lockout that kept them back above.
    dashboard.setSonatraErrorPresentation(std::nullopt);
    deliver(RemoteCommand::home, pressed);
    deliver(RemoteCommand::home, released);
    EXPECT_EQ(testing::posted(*harness.input), (std::vector<std::string>{"key 21 down 0x120000", "key 21 up 0x120000"})) << "without the panel the binding runs";
}

}  // namespace
}  // namespace mirelunefeature
