/*
 * Drives the dashboard's confirm, cancel and dismiss calls against one script proposal that is
 * already waiting. WaitingScript builds that state, and each test then makes its calls on the
 * automation object and reads the outcome back from the dashboard model, the fake executor and the
 * fake clients. Calls change the model at once, while client work is only carried out when the
 * harness settles and timed work when its scheduler advances, so it matters whether a check stands
 * before or after settle().
 */
#include "AutomationTestSupport.h"

#include <mirelunefeature/GhosttyTerminalSession.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>

namespace mirelunefeature::testing {
namespace {

namespace fs = std::filesystem;
using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

// Being a raw string, it keeps its backslashes for the JSON parser, which turns the command into
// sh "$SCRIPT".
const std::string waitingScriptAnswer = R"({"title":"t","command":"sh \"$SCRIPT\"","script":"echo hi"})";

// A script proposal waiting for the user, its recording kept.
struct WaitingScript : WidgetApplicationFirst {
    // The answer is queued before prepare(), so that the model's reply is there when the request
    // asks for it. The recording's path is derived from the request ID plus ".wav", which is why
    // it can only be worked out after prepare() has returned the request.
    WaitingScript() {
        fixture.answerScript(waitingScriptAnswer);
        request = fixture.prepare("rename these files");
        recording = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(request.requestID.uuidString() + ".wav");
    }
    MireluneDashboardModel& model() { return fixture.dashboard(); }

    // The base class WidgetApplicationFirst is constructed before this member and destroyed after
    // it, so the dashboard lives entirely within the base's lifetime.
    AutomationDashboard fixture;
    VoiceAutomationRequest request;
    fs::path recording;
};

TEST(AutomationConfirmationTest, ConfirmRunsOnlyTheWaitingProposalOfItsRequest) {
    WaitingScript waiting;
    // The terminal presentation sends the run to the fake executor, whose runs list is counted
    // below.
    waiting.fixture.updateSettings([](auto& settings) {
        settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    });
    // Five seconds of scheduler time keep the run in flight, so the running stage and the repeated
    // confirmations can be checked before it completes.
    waiting.fixture.executor->takes = platform::Duration{5};
    // An ID that belongs to no waiting request must leave the proposal where it is.
    waiting.fixture.automation().confirmPendingAIAutomation(base::UUID::random());
    EXPECT_TRUE(waiting.model().pendingAIAutomationProposal());

    waiting.fixture.automation().confirmCurrentAIAutomationIfPossible();
    // Checked before settle(): the proposal is taken and the stage set inside the confirm call
    // itself, which leaves nothing for a second confirm to find.
    EXPECT_FALSE(waiting.model().pendingAIAutomationProposal());
    EXPECT_EQ(waiting.model().sonatraExecutionState().stage, VoiceCaptureStage::automationRunning(waiting.request.requestID));
    EXPECT_EQ(waiting.model().activeCUAExecutionID(), waiting.request.requestID);
    waiting.fixture.harness.settle();
    ASSERT_EQ(waiting.fixture.executor->runs.size(), 1u);
    const keelbase::AutomationProposal& sent = waiting.fixture.executor->runs.front().proposal;
    EXPECT_EQ(sent.id, waiting.request.requestID);
    EXPECT_EQ(sent.script, sent.proposedInstruction);
    EXPECT_EQ(sent.riskLevel, keelbase::AutomationRiskLevel::medium);
    EXPECT_TRUE(sent.requiresConfirmation);

    // Confirming again while it runs does nothing.
    waiting.fixture.automation().confirmCurrentAIAutomationIfPossible();
    // Both entry points are tried, the one that finds the current request and the one that is
    // given its ID. The count of runs has to stay at 1.
    waiting.fixture.automation().confirmPendingAIAutomation(waiting.request.requestID);
    waiting.fixture.harness.settle();
    EXPECT_EQ(waiting.fixture.executor->runs.size(), 1u);
    waiting.fixture.harness.scheduler.advance(platform::Duration{5});
    waiting.fixture.harness.settle();
    EXPECT_EQ(waiting.model().sonatraExecutionState().stage, VoiceCaptureStage::automationCompleted(waiting.request.requestID));
}

TEST(AutomationConfirmationTest, CancellingAWaitingProposalDropsItsRecordingAndAsksItsMethodsClient) {
    struct Case {
        Method armedWith;
        Method client;
    };
    // The first row is the special one: auto_ names no concrete method, so its cancel goes to the
    // computer use client. The other rows map to themselves.
    const Case cases[] = {
        {Method::auto_, Method::computerUse},
        {Method::computerUse, Method::computerUse},
        {Method::browserUse, Method::browserUse},
        {Method::scriptAutomation, Method::scriptAutomation},
    };
    for (const Case& c : cases) {
        WaitingScript waiting;
        ASSERT_TRUE(fs::exists(waiting.recording));
        // Overrides the active method after the proposal was prepared, so the client that gets the
        // cancel follows the model's active method.
        waiting.model().set_activeAIAutomationMethod(c.armedWith);
        waiting.fixture.automation().cancelCurrentAIAutomationIfPossible();
        EXPECT_FALSE(fs::exists(waiting.recording));
        EXPECT_EQ(waiting.model().sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
        EXPECT_FALSE(waiting.model().pendingAIAutomationProposal());
        EXPECT_FALSE(waiting.model().activeSonatraRequestID());
        EXPECT_EQ(waiting.model().voiceCoordinator().currentState().stage, VoiceCaptureStage::idle());
        // Forgets the clients made while preparing. The cancel's own client is made during the
        // settle() that follows, so clearing here leaves exactly that one to count.
        waiting.fixture.clientsMade.clear();
        waiting.fixture.harness.settle();
        EXPECT_EQ(waiting.fixture.clientsMade, (std::map<Method, int>{{c.client, 1}})) << keelbase::displayName(c.armedWith);
        // A proposal cancelled before it ran leaves no history entry.
        EXPECT_TRUE(waiting.model().voiceOperationHistoryEntries().empty());
    }
}

// The cancel still has work queued when the next recording begins. That late work must not reset
// the coordinator, which by then belongs to the new request; settling only after beginRecording()
// provokes this order.
TEST(AutomationConfirmationTest, ARequestArmedRightAfterACancelKeepsGoing) {
    WaitingScript waiting;
    waiting.fixture.automation().cancelPendingAIAutomation(waiting.request.requestID);
    const base::UUID next = base::UUID::random();
    waiting.model().voiceCoordinator().beginRecording(next, keelbase::VoiceCapturePurpose::aiAutomation());
    waiting.fixture.harness.settle();
    EXPECT_TRUE(std::holds_alternative<VoiceCaptureStage::Recording>(waiting.model().voiceCoordinator().currentState().stage.value));
    EXPECT_NO_THROW(waiting.model().voiceCoordinator().finishRecording(next));
}

// Cancel works in two steps once a run is completed: the first call closes only the panel, and the
// second clears the stage, the session and the title.
TEST(AutomationConfirmationTest, TheCompletionPanelClosesAloneBeforeAnythingElse) {
    WaitingScript waiting;
    MireluneDashboardModel& model = waiting.model();
    // The stage is set by hand, so no script has to run to reach completion.
    model.set_sonatraExecutionState({VoiceCaptureStage::automationCompleted(waiting.request.requestID)});
    model.set_sonatraAutomationTaskTitle("t");
    auto session = std::make_shared<GhosttyTerminalSession>();
    model.set_activeGhosttyTerminalSession(session);
    waiting.fixture.automation().showTerminalCompletionOverlay("done", {1, "xterm", std::nullopt});
    ASSERT_TRUE(model.terminalCompletionPanel());

    waiting.fixture.automation().cancelCurrentAIAutomationIfPossible();
    EXPECT_FALSE(model.terminalCompletionPanel());
    EXPECT_EQ(model.sonatraExecutionState().stage, VoiceCaptureStage::automationCompleted(waiting.request.requestID));
    EXPECT_EQ(model.activeGhosttyTerminalSession(), session);

    waiting.fixture.automation().cancelCurrentAIAutomationIfPossible();
    EXPECT_EQ(model.sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_FALSE(model.activeGhosttyTerminalSession());
    EXPECT_FALSE(model.sonatraAutomationTaskTitle());
}

TEST(AutomationConfirmationTest, DismissingOutsideTheCompletedStageClosesOnlyThePanelAndTheTerminal) {
    WaitingScript waiting;
    MireluneDashboardModel& model = waiting.model();
    model.set_activeGhosttyTerminalSession(std::make_shared<GhosttyTerminalSession>());
    waiting.fixture.automation().showTerminalCompletionOverlay("done", {1, "xterm", std::nullopt});
    // Taken after the overlay is shown, so the comparison below covers the dismissal alone. The
    // proposal is still waiting here, and dismissing must not drop it.
    const keelbase::SonatraExecutionState before = model.sonatraExecutionState();

    waiting.fixture.automation().dismissAutomationCompletion();
    EXPECT_FALSE(model.terminalCompletionPanel());
    EXPECT_FALSE(model.activeGhosttyTerminalSession());
    EXPECT_EQ(model.sonatraExecutionState(), before);
    EXPECT_TRUE(model.pendingAIAutomationProposal());
}

}  // namespace
}  // namespace mirelunefeature::testing
