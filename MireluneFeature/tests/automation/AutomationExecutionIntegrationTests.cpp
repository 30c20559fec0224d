/*
 * Follows automation runs from their start to success, failure or cancellation, using fake command
 * line tools for the agents and a fake executor for scripts. An agent run first probes its tool,
 * then needs a model, and only then starts the tool server; a script run has no probe. The tests
 * tell how far a run got from the tool's log of calls, and its outcome from the dashboard's stage,
 * texts and history. Tools, settings and model answers have to be in place before prepare(),
 * because without confirmation that call already starts the run.
 */
#include "AutomationTestSupport.h"
#include "FakeAgentTools.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <base/Error.h>

namespace mirelunefeature::testing {
namespace {

namespace fs = std::filesystem;
using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

// A dashboard with the agents' fake tools.
struct ToolRun {
    const VoiceCaptureStage& stage() { return fixture.dashboard().sonatraExecutionState().stage; }
    bool waitUntilFailed() {
        return fixture.advanceUntil([&] { return std::holds_alternative<VoiceCaptureStage::Failed>(stage().value); });
    }
    // Gives a readable text in any other stage, so a search for the expected message fails with a
    // clear output and never reads a missing value.
    std::string failure() {
        const auto* failed = std::get_if<VoiceCaptureStage::Failed>(&stage().value);
        return failed ? failed->message : std::string("not failed");
    }

    AutomationDashboard fixture;
    // Has to stay below fixture: members are initialised in the order of their declaration, and
    // this one uses the fixture's harness.
    FakeAgentTools tools{fixture.harness};
};

TEST(AutomationExecutionIntegrationTest, AComputerUseToolThatNeedsPermissionsFailsTheRun) {
    ToolRun run;
    // This output with the status 1 makes the probe report missing permissions, while "Finder"
    // with 0 in the other tests lets the run go on.
    run.tools.addComputerUseTool("Accessibility permission is missing", 1);
    // With confirmation off, prepare() alone starts the run; no confirm call follows.
    run.fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.answerInstruction("Open Mail.");
    run.fixture.prepare("open Mail");
    // Read straight after prepare(), while the probe's result is still to come.
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationResultSummary(), "Checking Computer Use");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Computer Use is not ready: needsPermissions."), std::string::npos) << run.failure();
    EXPECT_EQ(run.fixture.dashboard().computerUseAutomationStatus().readiness, keelbase::AutomationDependencyReadiness::needsPermissions);
    // One probe feeds two statuses, each with its own readiness type, and both have to agree.
    EXPECT_EQ(run.fixture.dashboard().cuaDriverStatus().readiness, keelbase::CUADriverReadiness::permissionsMissing);
    // These three calls are the whole probe, in order. A fourth, "mcp", would mean that the tool
    // server was started in spite of the result.
    EXPECT_EQ(run.tools.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps"}));
}

TEST(AutomationExecutionIntegrationTest, BrowserUseStartsTheBrowserBeforeItsProbe) {
    ToolRun run;
    // ping prints the message that is read as a missing extension; any other call fails silently.
    // Both end with status 1, so only the text tells the cases apart.
    run.tools.addTool("open-browser-use", "[ \"$1\" = ping ] && { printf 'Chrome extension not installed'; exit 1; }\nexit 1\n");
    run.fixture.updateSection(Method::browserUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.answerInstruction("Search for flights.");
    run.fixture.prepare("search for flights in Safari");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Browser Use is not ready: extensionMissing."), std::string::npos) << run.failure();
    EXPECT_EQ(run.fixture.dashboard().browserUseAutomationStatus().readiness, keelbase::AutomationDependencyReadiness::extensionMissing);
    // One launch of the browser is logged although the run failed at its probe. The request speaks
    // of Safari, but that does not change which browser is started.
    EXPECT_EQ(run.tools.log("google-chrome").size(), 1u);
}

TEST(AutomationExecutionIntegrationTest, AnAgentRunWithoutAModelFailsBeforeItStarts) {
    ToolRun run;
    run.tools.addComputerUseTool("Finder", 0);
    // No answer is queued either: without a default model the request still gets as far as its
    // run, which then stops with "Missing model."
    run.fixture.updateSettings([](auto& settings) { settings.defaultPromptModel.reset(); });
    run.fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.prepare("open Mail");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Missing model."), std::string::npos) << run.failure();
    EXPECT_EQ(run.tools.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps"}));  // no tool server
    // A run that fails before the agent starts still leaves one history entry, marked as failed.
    ASSERT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().size(), 1u);
    EXPECT_TRUE(run.fixture.dashboard().voiceOperationHistoryEntries().front().failureStatus);
}

TEST(AutomationExecutionIntegrationTest, FullPrivacySwitchedOnWhileAProposalWaitsStopsItsRun) {
    // Both providers must be stopped alike, so running the model through ollama is no exception.
    // Each pass builds a fresh ToolRun, so no log or proposal carries over.
    for (const std::string provider : {"ollama", "openai"}) {
        ToolRun run;
        run.tools.addComputerUseTool("Finder", 0);
        run.fixture.updateSettings([&](auto& settings) { settings.defaultPromptModel = AutomationDashboard::modelOn(provider, "model"); });
        run.fixture.answerInstruction("Open Mail.");
        const auto request = run.fixture.prepare("open Mail");
        ASSERT_TRUE(run.fixture.dashboard().pendingAIAutomationProposal()) << provider;
        // Switched on only once the proposal waits. The setting therefore has to be read again
        // when the run starts; a check made only while preparing would let this run through.
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *run.fixture.harness.defaults);
        run.fixture.automation().confirmPendingAIAutomation(request.requestID);
        ASSERT_TRUE(run.waitUntilFailed()) << provider;
        EXPECT_NE(run.failure().find("AI automation is turned off by the privacy settings."), std::string::npos) << run.failure();
        // An empty log shows that the privacy check comes before the probe, so the tool is not
        // called even once.
        EXPECT_TRUE(run.tools.log("open-computer-use").empty()) << provider;
    }
}

// The agent's tool server answers every call; the model calls one tool and then finishes.
TEST(AutomationExecutionIntegrationTest, AComputerUseAgentRunEndsInSuccess) {
    ToolRun run;
    const sonatra::testing::StubMCPServer server(FakeAgentTools::clickServerTable());
    run.tools.addComputerUseTool("Finder", 0, &server);
    run.fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.answerInstruction("Open Mail.");
    for (const std::string& decision : FakeAgentTools::clickThenFinish()) run.fixture.answerInstruction(decision);
    run.fixture.prepare("open Mail");

    // Also stops when the stage is no longer running, so a failed run ends the wait early and its
    // message appears in the check below.
    ASSERT_TRUE(platform::testing::eventually([&] {
        run.fixture.harness.settle();
        return run.fixture.dashboard().sonatraAutomationSuccessMessage() || !run.stage().is<VoiceCaptureStage::AutomationRunning>();
    }, platform::testing::processEvents)) << run.fixture.dashboard().sonatraAutomationProgressDetail().value_or("");
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationSuccessMessage(), "Success") << run.failure();
    EXPECT_EQ(run.tools.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps", "mcp"}));
    // One call for the instruction plus two decisions, the click and the finish, makes 3. Index 1
    // is thus the agent's first call, which uses the default model too.
    ASSERT_EQ(run.fixture.chat.calls().size(), 3u);
    EXPECT_EQ(run.fixture.chat.calls()[1].request.modelID, "llama3");
    ASSERT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().size(), 1u);
    EXPECT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().front().automationExitCode, 0);
    // The success display lasts until the scheduler has moved on by 2 seconds; then the state is
    // idle and the request is released.
    run.fixture.harness.scheduler.advance(platform::Duration{2});
    run.fixture.harness.settle();
    EXPECT_EQ(run.fixture.dashboard().sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_FALSE(run.fixture.dashboard().activeSonatraRequestID());
}

// A script in an outside terminal: no readiness probe, the running texts at once.
TEST(AutomationExecutionIntegrationTest, AScriptRunHasNoReadinessCheckAndShowsItsRunningTexts) {
    ToolRun run;
    run.fixture.updateSettings([](auto& settings) {
        settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    });
    run.fixture.executor->takes = platform::Duration{5};
    run.fixture.executor->answer.exitCode = 0;
    // Progress given by the executor appears as the detail text while the run is still going.
    run.fixture.executor->progress = {{base::UUID(), Method::scriptAutomation, "renamed 1 of 3", ""}};
    // The answer has a command but no script, which is enough for a proposal.
    run.fixture.answerScript(R"({"title":"t","command":"ls"})");
    const auto request = run.fixture.prepare("rename these files");
    run.fixture.automation().confirmPendingAIAutomation(request.requestID);
    run.fixture.harness.settle();
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationResultSummary(), "Running…");
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationProgressDetail(), "renamed 1 of 3");
    // The whole way from request to run makes a single client, the script one.
    EXPECT_EQ(run.fixture.clientsMade, (std::map<Method, int>{{Method::scriptAutomation, 1}}));
    run.fixture.harness.scheduler.advance(platform::Duration{5});
    run.fixture.harness.settle();
    EXPECT_EQ(run.stage(), VoiceCaptureStage::automationCompleted(request.requestID));
    ASSERT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().size(), 1u);
    // Measured on the harness's scheduler: the 5 seconds it was advanced give 5000 milliseconds,
    // however long the test really takes.
    EXPECT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().front().operationDurationMilliseconds, 5000);
}

// The cancel comes while the executor is still busy, and its result arrives 5 seconds later. That
// late result must change nothing: no completed stage, no history entry, no log line.
TEST(AutomationExecutionIntegrationTest, ACancelDuringTheClientCallWinsOverItsResult) {
    ToolRun run;
    run.fixture.updateSettings([](auto& settings) {
        settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    });
    run.fixture.executor->takes = platform::Duration{5};
    run.fixture.answerScript(R"({"title":"t","command":"ls"})");
    const auto request = run.fixture.prepare("rename these files");
    const auto recording = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(request.requestID.uuidString() + ".wav");
    run.fixture.automation().confirmPendingAIAutomation(request.requestID);
    run.fixture.harness.settle();
    // Makes sure the run has really begun; otherwise this would only test cancelling a waiting
    // proposal.
    ASSERT_EQ(run.fixture.executor->runs.size(), 1u);
    run.fixture.automation().cancelPendingAIAutomation(request.requestID);
    run.fixture.harness.scheduler.advance(platform::Duration{5});
    run.fixture.harness.settle();
    EXPECT_EQ(run.fixture.dashboard().sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_TRUE(run.fixture.dashboard().voiceOperationHistoryEntries().empty());
    EXPECT_FALSE(fs::exists(recording));
    for (const std::string& line : run.fixture.dashboard().liveEventLog()) EXPECT_FALSE(line.starts_with("Script Automation")) << line;
}

}  // namespace
}  // namespace mirelunefeature::testing
