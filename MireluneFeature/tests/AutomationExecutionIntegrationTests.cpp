/*
 * Takes automation runs from a prepared request to their result or failure through the dashboard
 * fixture, with shell scripts in place of the agents' tools and the browser. ToolRun lays out the
 * environment, the scripts and a lock shared between test processes; a test then adds its tool and
 * changes settings before calling prepare, because prepare may start the run at once. Outcomes are
 * read from the dashboard and the scripts' argument logs. The script automation tests use the
 * fixture's executor and the manual clock instead.
 */
#include "AutomationTestSupport.h"

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <base/Error.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

namespace mirelunefeature::testing {
namespace {

namespace fs = std::filesystem;
using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

// The agents' tools as fake scripts in the harness' tools folder, each logging its arguments,
// found through a login shell that only prints its environment. The fake browser is the first
// google-chrome on PATH; one test process at a time may start one.
class ToolRun {
public:
    ToolRun()
        : shell_("SHELL", (fixture.harness.home.path() / "fake-shell").string()),
          path_("PATH", (fixture.harness.home.path() / "browser-bin").string() + ":" + std::string(std::getenv("PATH"))) {
        // Ignores its arguments and prints the environment with a NUL after each entry, so values
        // may contain line breaks. It sets a PATH of system folders only, which keeps the test
        // process's own PATH out of what is read.
        write(fixture.harness.home.path() / "fake-shell", "PATH='/usr/bin:/bin' exec /usr/bin/env -0");
        write(fixture.harness.home.path() / "browser-bin" / "google-chrome", logLine("google-chrome"));
        // Comes after SHELL and PATH are replaced and the fake shell is written, so the next
        // lookup meets them and not an environment resolved earlier.
        sonatra::shellEnvironmentResolver().reset();
        // Close-on-exec keeps started scripts from inheriting the descriptor; a script that
        // outlived the test would otherwise go on holding the lock after the destructor's close.
        lock_ = ::open((fs::temp_directory_path() / "mirelune-fake-browser.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~ToolRun() {
        sonatra::shellEnvironmentResolver().reset();
        ::close(lock_);
    }

    // The log line runs before the body, so a call is recorded even if the body exits with an
    // error.
    void addTool(const std::string& name, const std::string& body) { write(fixture.harness.toolsFolder / name, logLine(name) + body); }
    // Gives one line per call, its arguments joined by spaces. A tool that never ran has no log
    // file, which reads as an empty list.
    std::vector<std::string> log(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream file(fixture.harness.home.path() / (name + ".log"));
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    const VoiceCaptureStage& stage() { return fixture.dashboard().sonatraExecutionState().stage; }
    bool waitUntilFailed() {
        return fixture.advanceUntil([&] { return std::holds_alternative<VoiceCaptureStage::Failed>(stage().value); });
    }
    std::string failure() {
        const auto* failed = std::get_if<VoiceCaptureStage::Failed>(&stage().value);
        return failed ? failed->message : std::string("not failed");
    }

    // Declared ahead of the environment members, whose initialisers in the constructor need its
    // home folder.
    AutomationDashboard fixture;

private:
    std::string logLine(const std::string& name) const {
        return "echo \"$*\" >> '" + (fixture.harness.home.path() / (name + ".log")).string() + "'\n";
    }
    static void write(const fs::path& path, const std::string& body) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the script is no
        // longer open for writing when it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms(0755), fs::perm_options::replace);
    }

    platform::testing::ScopedEnvironment shell_, path_;
    int lock_ = -1;
};

// Body of a tool that answers three probes: -h with a version, doctor with text on stderr, and
// call with the given text and exit code. apps is put between single quotes and must not contain
// one.
std::string computerUseProbes(const std::string& apps, int appsExit) {
    return "case \"$1\" in\n  -h) printf 'V 1.2' ;;\n  doctor) printf 'Screen Recording checked' >&2 ;;\n  call) printf '%s' '" + apps +
           "'; exit " + std::to_string(appsExit) + " ;;\nesac\n";
}

TEST(AutomationExecutionIntegrationTest, AComputerUseToolThatNeedsPermissionsFailsTheRun) {
    ToolRun run;
    run.addTool("open-computer-use", computerUseProbes("Accessibility permission is missing", 1));
    // Without confirmation, prepare goes straight on to the run, so no confirm call follows.
    run.fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.answerInstruction("Open Mail.");
    run.fixture.prepare("open Mail");
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationResultSummary(), "Checking Computer Use");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Computer Use is not ready: needsPermissions."), std::string::npos) << run.failure();
    EXPECT_EQ(run.fixture.dashboard().computerUseAutomationStatus().readiness, keelbase::AutomationDependencyReadiness::needsPermissions);
    EXPECT_EQ(run.fixture.dashboard().cuaDriverStatus().readiness, keelbase::CUADriverReadiness::permissionsMissing);
    EXPECT_EQ(run.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps"}));
}

TEST(AutomationExecutionIntegrationTest, BrowserUseStartsTheBrowserBeforeItsProbe) {
    ToolRun run;
    // The exit code is 1 either way, so extensionMissing has to come from the text that ping
    // prints.
    run.addTool("open-browser-use", "[ \"$1\" = ping ] && { printf 'Chrome extension not installed'; exit 1; }\nexit 1\n");
    run.fixture.updateSection(Method::browserUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.answerInstruction("Search for flights.");
    run.fixture.prepare("search for flights in Safari");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Browser Use is not ready: extensionMissing."), std::string::npos) << run.failure();
    EXPECT_EQ(run.fixture.dashboard().browserUseAutomationStatus().readiness, keelbase::AutomationDependencyReadiness::extensionMissing);
    // The fake browser is started once, although the request names Safari and the probe fails.
    EXPECT_EQ(run.log("google-chrome").size(), 1u);
}

TEST(AutomationExecutionIntegrationTest, AnAgentRunWithoutAModelFailsBeforeItStarts) {
    ToolRun run;
    run.addTool("open-computer-use", computerUseProbes("Finder", 0));
    // The tool passes its three probes here, so the missing model is what ends the run, which
    // still leaves one failed history entry.
    run.fixture.updateSettings([](auto& settings) { settings.defaultPromptModel.reset(); });
    run.fixture.updateSection(Method::computerUse, [](auto& section) { section.requiresConfirmation = false; });
    run.fixture.prepare("open Mail");
    ASSERT_TRUE(run.waitUntilFailed());
    EXPECT_NE(run.failure().find("Missing model."), std::string::npos) << run.failure();
    EXPECT_EQ(run.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps"}));  // no tool server
    ASSERT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().size(), 1u);
    EXPECT_TRUE(run.fixture.dashboard().voiceOperationHistoryEntries().front().failureStatus);
}

TEST(AutomationExecutionIntegrationTest, FullPrivacySwitchedOnWhileAProposalWaitsStopsItsRun) {
    for (const std::string provider : {"ollama", "openai"}) {
        // Made anew in each pass and gone at its end; a second one alive in the same process would
        // block on the first one's lock, since flock ties a lock to each open of the file.
        ToolRun run;
        run.addTool("open-computer-use", computerUseProbes("Finder", 0));
        run.fixture.updateSettings([&](auto& settings) { settings.defaultPromptModel = AutomationDashboard::modelOn(provider, "model"); });
        run.fixture.answerInstruction("Open Mail.");
        const auto request = run.fixture.prepare("open Mail");
        ASSERT_TRUE(run.fixture.dashboard().pendingAIAutomationProposal()) << provider;
        // The proposal already exists, so the setting has to be looked at again on confirmation.
        // The empty log shows that the run stops before the first probe, for both providers.
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *run.fixture.harness.defaults);
        run.fixture.automation().confirmPendingAIAutomation(request.requestID);
        ASSERT_TRUE(run.waitUntilFailed()) << provider;
        EXPECT_NE(run.failure().find("AI automation is turned off by the privacy settings."), std::string::npos) << run.failure();
        EXPECT_TRUE(run.log("open-computer-use").empty()) << provider;
    }
}

// A script in an outside terminal: no readiness probe, the running texts at once.
TEST(AutomationExecutionIntegrationTest, AScriptRunHasNoReadinessCheckAndShowsItsRunningTexts) {
    ToolRun run;
    run.fixture.updateSettings([](auto& settings) {
        settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    });
    // The executor finishes only when the clock has moved 5 s, so after the first settle the run
    // is still under way and its texts can be checked. Those 5 s become the 5000 ms in the
    // history.
    run.fixture.executor->takes = platform::Duration{5};
    run.fixture.executor->answer.exitCode = 0;
    run.fixture.executor->progress = {{base::UUID(), Method::scriptAutomation, "renamed 1 of 3", ""}};
    run.fixture.answerScript(R"({"title":"t","command":"ls"})");
    const auto request = run.fixture.prepare("rename these files");
    run.fixture.automation().confirmPendingAIAutomation(request.requestID);
    run.fixture.harness.settle();
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationResultSummary(), "Running…");
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationProgressDetail(), "renamed 1 of 3");
    EXPECT_EQ(run.fixture.clientsMade, (std::map<Method, int>{{Method::scriptAutomation, 1}}));
    run.fixture.harness.scheduler.advance(platform::Duration{5});
    run.fixture.harness.settle();
    EXPECT_EQ(run.stage(), VoiceCaptureStage::automationCompleted(request.requestID));
    ASSERT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().size(), 1u);
    EXPECT_EQ(run.fixture.dashboard().voiceOperationHistoryEntries().front().operationDurationMilliseconds, 5000);
}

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
    // Makes sure the cancel below meets a call already under way and not a waiting proposal.
    ASSERT_EQ(run.fixture.executor->runs.size(), 1u);
    run.fixture.automation().cancelPendingAIAutomation(request.requestID);
    // Lets the cancelled call reach its end, so a late result gets the chance to replace the idle
    // state, add a history entry or log a line; none of these may happen.
    run.fixture.harness.scheduler.advance(platform::Duration{5});
    run.fixture.harness.settle();
    EXPECT_EQ(run.fixture.dashboard().sonatraExecutionState(), keelbase::SonatraExecutionState::idle());
    EXPECT_TRUE(run.fixture.dashboard().voiceOperationHistoryEntries().empty());
    EXPECT_FALSE(fs::exists(recording));
    for (const std::string& line : run.fixture.dashboard().liveEventLog()) EXPECT_FALSE(line.starts_with("Script Automation")) << line;
}

}  // namespace
}  // namespace mirelunefeature::testing
