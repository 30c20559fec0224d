#include "AutomationTestSupport.h"

#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>
#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/SonatraError.h>

#include <fstream>

namespace mirelunefeature::testing {
namespace {

namespace fs = std::filesystem;
using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

// A run of `method` in its running state, about to end.
class FinishingRun : public WidgetApplicationFirst {
public:
    explicit FinishingRun(Method method, bool history = true) {
        fixture.dashboard().set_voiceOperationHistoryEnabled(history);
        outcome.requestID = base::UUID::random();
        outcome.proposal.requestID = outcome.requestID;
        outcome.proposal.method = method;
        outcome.proposal.recognizedText = "rename these files";
        outcome.proposal.cleanedText = "rename these files";
        outcome.proposal.proposedInstruction = "Rename the files by date.";
        outcome.proposal.providerID = "ollama";
        outcome.proposal.modelID = "llama3";
        outcome.proposal.audioRecordingFilename = outcome.requestID.uuidString() + ".wav";
        outcome.result.executionID = outcome.requestID;
        outcome.result.method = method;
        outcome.metadata.command = "  mv a b \n";
        outcome.durationMilliseconds = 1234;
        outcome.display = {"Script Automation finished", "renamed 3 files"};
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        recording = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*outcome.proposal.audioRecordingFilename);
        std::ofstream(recording) << "RIFF";

        MireluneDashboardModel& model = fixture.dashboard();
        model.set_activeSonatraRequestID(outcome.requestID);
        model.set_activeCUAExecutionID(outcome.requestID);
        keelbase::SonatraExecutionState running;
        running.stage = VoiceCaptureStage::automationRunning(outcome.requestID);
        model.set_sonatraExecutionState(running);
        model.set_sonatraAutomationResultSummary("Running…");
        model.set_sonatraAutomationProgressDetail("step 1");
        model.set_sonatraAutomationTaskTitle("Rename");
        model.activeAIAutomationTask() = task;
    }

    void complete() { fixture.automation().completeAIAutomationRun(outcome, task); }
    MireluneDashboardModel& model() { return fixture.dashboard(); }

    AutomationDashboard fixture;
    DashboardAutomation::RunOutcome outcome;
    DashboardTask task;
    fs::path recording;
};

TEST(AutomationCompletionTest, AnOutsideTerminalRunGoesIdleUnderItsCompletionPanel) {
    struct Case {
        std::optional<std::string> resultTitle, windowTitle;
        std::string shown;
    };
    const Case cases[] = {
        {"Renamed the photos", "Terminal — bash", "Renamed the photos"},
        {std::nullopt, "Terminal — bash", "Terminal — bash"},
        {std::nullopt, std::nullopt, "Script Automation finished"},
    };
    for (const Case& c : cases) {
        FinishingRun run(Method::scriptAutomation);
        run.outcome.result.title = c.resultTitle;
        run.outcome.result.terminalWindow = keelbase::AutomationExecutionResult::TerminalWindowRef{4242, "xterm", c.windowTitle};
        run.complete();
        EXPECT_EQ(run.model().sonatraExecutionState(), keelbase::SonatraExecutionState::idle()) << c.shown;
        EXPECT_FALSE(run.model().sonatraAutomationTaskTitle()) << c.shown;
        EXPECT_FALSE(run.model().activeAIAutomationTask()) << c.shown;
        EXPECT_FALSE(run.model().activeSonatraRequestID()) << c.shown;
        const auto& panel = run.model().terminalCompletionPanel();
        ASSERT_TRUE(panel) << c.shown;
        EXPECT_EQ(panel->panel->terminalWindowRef().pid, 4242);
        const auto* view = dynamic_cast<mireluneoverlays::TerminalCompletionOverlayRootView*>(panel->panel->hostingView());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->shownTitleLines().join(" ").toStdString(), c.shown);
        ASSERT_EQ(run.fixture.completionWindows.size(), 1u);
        EXPECT_TRUE(run.fixture.completionWindows.front()->isVisible());
        EXPECT_EQ(run.model().liveEventLog().front(), "Script Automation finished: renamed 3 files");
        ASSERT_EQ(run.model().voiceOperationHistoryEntries().size(), 1u);
    }

    // A second completion replaces the panel; the cancel key closes it and nothing else.
    FinishingRun run(Method::scriptAutomation);
    run.outcome.result.terminalWindow = keelbase::AutomationExecutionResult::TerminalWindowRef{1, "xterm", std::nullopt};
    run.complete();
    run.fixture.automation().showTerminalCompletionOverlay("again", *run.outcome.result.terminalWindow);
    ASSERT_EQ(run.fixture.completionWindows.size(), 2u);
    EXPECT_FALSE(run.fixture.completionWindows[0]->isVisible());
    run.fixture.automation().cancelCurrentAIAutomationIfPossible();
    EXPECT_FALSE(run.model().terminalCompletionPanel());
    EXPECT_FALSE(run.fixture.completionWindows[1]->isVisible());
}

TEST(AutomationCompletionTest, AnEmbeddedScriptRunStaysCompletedWithItsTexts) {
    FinishingRun run(Method::scriptAutomation);
    run.complete();
    EXPECT_EQ(run.model().sonatraExecutionState().stage, VoiceCaptureStage::automationCompleted(run.outcome.requestID));
    EXPECT_FALSE(run.model().sonatraExecutionState().recognizedText);
    EXPECT_FALSE(run.model().sonatraAutomationResultSummary());
    EXPECT_FALSE(run.model().sonatraAutomationResultDetail());
    EXPECT_EQ(run.model().sonatraAutomationTaskTitle(), "Rename");
    EXPECT_FALSE(run.model().terminalCompletionPanel());
}

TEST(AutomationCompletionTest, OnlyASuccessfulComputerUseRunShowsSuccessForTwoSeconds) {
    struct Case {
        Method method;
        int exitCode;
        bool success;
    };
    const Case cases[] = {
        {Method::computerUse, 0, true},
        {Method::computerUse, 1, false},
        {Method::auto_, 0, false},
        {Method::browserUse, 0, false},
    };
    for (const Case& c : cases) {
        FinishingRun run(c.method);
        run.outcome.result.exitCode = c.exitCode;
        run.fixture.dashboard().overlayModel().set_isAutomationConsoleDetailsExpanded(true);
        run.complete();
        const std::string row = keelbase::displayName(c.method) + " exit " + std::to_string(c.exitCode);
        if (!c.success) {
            EXPECT_EQ(run.model().sonatraExecutionState(), keelbase::SonatraExecutionState::idle()) << row;
            EXPECT_FALSE(run.model().sonatraAutomationSuccessMessage()) << row;
            continue;
        }
        EXPECT_EQ(run.model().sonatraAutomationSuccessMessage(), "Success") << row;
        EXPECT_FALSE(run.model().sonatraAutomationProgressDetail()) << row;
        EXPECT_EQ(run.model().sonatraAutomationResultSummary(), "Running…") << row;
        EXPECT_FALSE(run.model().overlayModel().isAutomationConsoleDetailsExpanded()) << row;
        EXPECT_TRUE(run.model().sonatraExecutionState().stage.is<VoiceCaptureStage::AutomationRunning>()) << row;
        run.fixture.harness.scheduler.advance(platform::Duration{1.9});
        run.fixture.harness.settle();
        EXPECT_TRUE(run.model().sonatraExecutionState().stage.is<VoiceCaptureStage::AutomationRunning>()) << row;
        run.fixture.harness.scheduler.advance(platform::Duration{0.1});
        run.fixture.harness.settle();
        EXPECT_EQ(run.model().sonatraExecutionState(), keelbase::SonatraExecutionState::idle()) << row;
        EXPECT_FALSE(run.model().sonatraAutomationSuccessMessage()) << row;
    }
}

TEST(AutomationCompletionTest, TheHistoryEntryOfAFinishedRun) {
    FinishingRun run(Method::scriptAutomation);
    run.model().set_sonatraAutomationScriptText("  echo hi \n");
    run.outcome.result.exitCode = 2;
    run.outcome.result.title = "Result title";
    run.complete();
    ASSERT_EQ(run.model().voiceOperationHistoryEntries().size(), 1u);
    const keelbase::VoiceOperationHistoryEntry& entry = run.model().voiceOperationHistoryEntries().front();
    EXPECT_NE(entry.id, run.outcome.requestID);
    EXPECT_EQ(entry.kind, keelbase::VoiceOperationHistoryKind::aiAutomation);
    EXPECT_EQ(entry.originalTranscript, "rename these files");
    EXPECT_EQ(entry.polishedText, "Rename the files by date.");
    EXPECT_EQ(entry.finalText, "Script Automation finished\nrenamed 3 files");
    EXPECT_EQ(entry.operationDurationMilliseconds, 1234);
    EXPECT_EQ(entry.automationMethod, Method::scriptAutomation);
    EXPECT_EQ(entry.automationTaskTitle, "Result title");  // the proposal has none
    EXPECT_EQ(entry.automationCommand, "mv a b");
    EXPECT_EQ(entry.automationGeneratedCode, "echo hi");
    EXPECT_EQ(entry.automationExitCode, 2);
    EXPECT_EQ(entry.audioRecordingFilename, run.outcome.proposal.audioRecordingFilename);
    EXPECT_TRUE(fs::exists(run.recording));

    struct FinalText {
        std::string summary;
        std::optional<std::string> detail;
        std::string expected;
    };
    const FinalText texts[] = {
        {"Done", std::nullopt, "Done"},
        {"", "  \n", "Rename the files by date."},
        {"", " out ", "out"},
    };
    for (const FinalText& t : texts) {
        FinishingRun other(Method::scriptAutomation);
        other.outcome.display = {t.summary, t.detail};
        other.complete();
        EXPECT_EQ(other.model().voiceOperationHistoryEntries().front().finalText, t.expected);
    }
}

TEST(AutomationCompletionTest, WithTheHistoryOffEveryEndingDropsTheRecording) {
    FinishingRun finished(Method::browserUse, false);
    finished.complete();
    EXPECT_FALSE(fs::exists(finished.recording));
    EXPECT_TRUE(finished.model().voiceOperationHistoryEntries().empty());

    FinishingRun failed(Method::computerUse, false);
    failed.fixture.automation().failAIAutomationRun(failed.outcome.requestID, failed.outcome.proposal, std::runtime_error("boom"),
                                                    failed.task);
    EXPECT_FALSE(fs::exists(failed.recording));
    EXPECT_TRUE(failed.model().voiceOperationHistoryEntries().empty());

    FinishingRun cancelled(Method::computerUse, true);
    cancelled.fixture.automation().endCancelledAIAutomationRun(cancelled.outcome.requestID, cancelled.outcome.proposal, cancelled.task);
    EXPECT_FALSE(fs::exists(cancelled.recording));
    EXPECT_TRUE(cancelled.model().voiceOperationHistoryEntries().empty());
    EXPECT_FALSE(cancelled.model().activeCUAExecutionID());
    EXPECT_FALSE(cancelled.model().activeAIAutomationTask());
}

TEST(AutomationCompletionTest, AFailedRunRecordsItsMaskedErrorAndFailsTheRequest) {
    FinishingRun run(Method::computerUse);
    run.fixture.automation().failAIAutomationRun(run.outcome.requestID, run.outcome.proposal,
                                                 std::runtime_error("HTTP 401 for Authorization: Bearer sk-live-abcdef0123456789"), run.task);
    ASSERT_EQ(run.model().voiceOperationHistoryEntries().size(), 1u);
    const auto& entry = run.model().voiceOperationHistoryEntries().front();
    EXPECT_EQ(entry.id, run.outcome.requestID);
    EXPECT_EQ(entry.kind, keelbase::VoiceOperationHistoryKind::aiAutomation);
    EXPECT_EQ(entry.finalText, "");
    EXPECT_FALSE(entry.automationMethod);
    EXPECT_FALSE(entry.operationDurationMilliseconds);
    ASSERT_TRUE(entry.failureStatus);
    EXPECT_EQ(entry.failureStatus->kind, keelbase::VoiceOperationHistoryFailureStatus::Case::llmFailure);
    const std::string& stored = entry.failureStatus->message;
    EXPECT_EQ(stored.find("sk-live"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[REDACTED]"), std::string::npos) << stored;
    EXPECT_TRUE(std::holds_alternative<VoiceCaptureStage::Failed>(run.model().sonatraExecutionState().stage.value));
    EXPECT_FALSE(run.model().activeAIAutomationTask());
}

TEST(AutomationCompletionTest, ALateCompletionOnlyLetsGoOfItsTask) {
    FinishingRun run(Method::scriptAutomation);
    run.model().set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());  // cancelled meanwhile
    run.complete();
    EXPECT_FALSE(run.model().activeAIAutomationTask());
    EXPECT_TRUE(run.model().voiceOperationHistoryEntries().empty());
    EXPECT_TRUE(fs::exists(run.recording));
    EXPECT_EQ(run.model().activeCUAExecutionID(), run.outcome.requestID);

    // The handle of a newer run stays.
    FinishingRun replaced(Method::scriptAutomation);
    const DashboardTask newer;
    replaced.model().activeAIAutomationTask() = newer;
    replaced.fixture.automation().endCancelledAIAutomationRun(replaced.outcome.requestID, replaced.outcome.proposal, replaced.task);
    EXPECT_EQ(replaced.model().activeAIAutomationTask(), newer);
}

TEST(AutomationCompletionTest, OnlyNewProgressOfTheRunningRequestReachesTheConsole) {
    FinishingRun run(Method::computerUse);
    auto& ports = *run.fixture.harness.ports;
    const auto report = [&](const base::UUID& id, const std::string& out) {
        run.fixture.automation().updateAIAutomationProgress({id, Method::computerUse, out, ""});
    };
    ports.clear();
    report(base::UUID::random(), "someone else's run");
    EXPECT_EQ(run.model().sonatraAutomationProgressDetail(), "step 1");
    report(run.outcome.requestID, " step 2 ");
    EXPECT_EQ(run.model().sonatraAutomationProgressDetail(), "step 2");
    report(run.outcome.requestID, "step 2");
    EXPECT_EQ(ports.count("overlay syncVoiceCaptureOverlay 3.0"), 1u);
    report(run.outcome.requestID, "");
    EXPECT_FALSE(run.model().sonatraAutomationProgressDetail());
    run.model().set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    report(run.outcome.requestID, "after the end");
    EXPECT_FALSE(run.model().sonatraAutomationProgressDetail());
}

TEST(AutomationCompletionTest, TheLogKeepsEightyLinesWithTheRunsLineFirst) {
    FinishingRun run(Method::browserUse);
    std::vector<std::string> lines;
    for (int i = 0; i < 80; ++i) lines.push_back("line " + std::to_string(i));
    run.model().appendLiveEventLines(lines);
    run.outcome.display = {"Browser Use finished", std::nullopt};
    run.complete();
    ASSERT_EQ(run.model().liveEventLog().size(), 80u);
    EXPECT_EQ(run.model().liveEventLog().front(), "Browser Use finished");
    EXPECT_EQ(run.model().liveEventLog().back(), "line 78");
}

}  // namespace
}  // namespace mirelunefeature::testing
