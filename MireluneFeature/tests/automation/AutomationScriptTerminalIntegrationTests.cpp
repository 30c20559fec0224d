#include "AutomationTestSupport.h"
#include "TerminalTestSupport.h"

#include <mirelunefeature/GhosttyTerminalSession.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <base/JsonCoding.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelunefeature::testing {
namespace {

namespace fs = std::filesystem;
using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

std::string scriptProposal(const std::string& command, const std::optional<std::string>& script) {
    base::Json json{{"title", "t"}, {"command", command}};
    if (script) json["script"] = *script;
    return json.dump();
}

// A script proposal confirmed by the user and running in the embedded terminal under the
// user's shell (bash unless told).
class EmbeddedScriptRun {
public:
    explicit EmbeddedScriptRun(const std::string& command, const std::optional<std::string>& script = std::nullopt,
                               const std::string& shell = "/bin/bash")
        : shell_("SHELL", shell) {
        fixture.answerScript(scriptProposal(command, script));
        request = fixture.prepare("run the script", Method::scriptAutomation);
    }

    void confirm() { fixture.automation().confirmPendingAIAutomation(request.requestID); }
    const VoiceCaptureStage& stage() { return fixture.dashboard().sonatraExecutionState().stage; }
    bool waitForCompletion() {
        return fixture.advanceUntil([&] { return !stage().is<VoiceCaptureStage::AutomationRunning>(); });
    }
    std::string transcript() {
        const auto& session = fixture.dashboard().activeGhosttyTerminalSession();
        return session ? session->copyableText() : std::string();
    }
    const keelbase::VoiceOperationHistoryEntry* lastEntry() {
        const auto& entries = fixture.dashboard().voiceOperationHistoryEntries();
        return entries.empty() ? nullptr : &entries.front();
    }

    AutomationDashboard fixture;
    VoiceAutomationRequest request;

private:
    platform::testing::ScopedEnvironment shell_;
};

TEST(AutomationScriptTerminalIntegrationTest, AScriptRunsFromItsPrivateFileAndEndsWithItsExitCode) {
    EmbeddedScriptRun run("sh \"$SCRIPT\"", "echo hi; exit 3");
    run.confirm();
    ASSERT_TRUE(run.waitForCompletion());
    EXPECT_EQ(run.stage(), VoiceCaptureStage::automationCompleted(run.request.requestID));
    EXPECT_FALSE(run.fixture.dashboard().sonatraAutomationResultSummary());
    EXPECT_FALSE(run.fixture.dashboard().sonatraAutomationResultDetail());
    EXPECT_EQ(run.fixture.dashboard().sonatraAutomationCommandText(), "sh \"$SCRIPT\"");
    EXPECT_NE(run.transcript().find("hi"), std::string::npos) << run.transcript();
    EXPECT_TRUE(AutomationDashboard::automationFiles().empty());
    const auto* entry = run.lastEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, keelbase::VoiceOperationHistoryKind::aiAutomation);
    EXPECT_EQ(entry->automationExitCode, 3);
    EXPECT_EQ(entry->automationResultSummary, "Script Automation exited with code 3");
    EXPECT_EQ(entry->automationResultDetail, "hi");
    EXPECT_EQ(entry->automationGeneratedCode, "echo hi; exit 3");
    EXPECT_EQ(entry->audioRecordingFilename, run.request.requestID.uuidString() + ".wav");
    EXPECT_EQ(run.fixture.dashboard().liveEventLog().front(), "Script Automation exited with code 3: hi");
}

TEST(AutomationScriptTerminalIntegrationTest, EveryLoginShellRunsTheScript) {
    for (const std::string shell : {"/bin/sh", "/bin/bash"}) {
        SCOPED_TRACE(shell);
        EmbeddedScriptRun run("sh \"$SCRIPT\"", "echo ran-under-login-shell; exit 3", shell);
        run.confirm();
        ASSERT_TRUE(run.waitForCompletion());
        EXPECT_NE(run.transcript().find("ran-under-login-shell"), std::string::npos) << run.transcript();
        ASSERT_TRUE(run.lastEntry());
        EXPECT_EQ(run.lastEntry()->automationExitCode, 3);
    }
}

TEST(AutomationScriptTerminalIntegrationTest, WithoutAScriptThereIsNoFileAndNoVariable) {
    struct Case {
        std::string name;
        std::optional<std::string> script;
        std::string command;
        std::string printed;
    };
    const Case cases[] = {
        {"no script", std::nullopt, "echo \"[${SCRIPT-unset}]\"", "[unset]"},
        {"empty script", "", "echo \"[${SCRIPT-unset}]\"", "[unset]"},
    };
    for (const Case& c : cases) {
        EmbeddedScriptRun run(c.command, c.script);
        run.confirm();
        EXPECT_TRUE(AutomationDashboard::automationFiles().empty()) << c.name;
        ASSERT_TRUE(run.waitForCompletion()) << c.name;
        EXPECT_NE(run.transcript().find(c.printed), std::string::npos) << c.name << ": " << run.transcript();
        EXPECT_EQ(run.lastEntry()->automationExitCode, 0) << c.name;
    }
}

TEST(AutomationScriptTerminalIntegrationTest, TheShellIsSHELLElseTheAccountsLoginShell) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_shell && *account->pw_shell);
    {
        const platform::testing::ScopedEnvironment shell("SHELL", "/bin/sh");
        EXPECT_EQ(DashboardAutomation::defaultShellPath(), "/bin/sh");
    }
    for (const std::optional<std::string>& value : {std::optional<std::string>(""), std::optional<std::string>()}) {
        const platform::testing::ScopedEnvironment shell("SHELL", value);
        EXPECT_EQ(DashboardAutomation::defaultShellPath(), account->pw_shell);
    }
}

TEST(AutomationScriptTerminalIntegrationTest, TheFileIsTheUsersAloneWhileItRuns) {
    EmbeddedScriptRun run("bash \"$SCRIPT\"", "stat -c 'mode %a' \"$0\"");
    run.confirm();
    const auto files = AutomationDashboard::automationFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().filename(), run.request.requestID.uuidString() + ".sh");
    ASSERT_TRUE(run.waitForCompletion());
    EXPECT_NE(run.transcript().find("mode 700"), std::string::npos) << run.transcript();
}

TEST(AutomationScriptTerminalIntegrationTest, APathWithABlankStillRunsTheScript) {
    platform::testing::TemporaryDirectory runtime;
    const fs::path spaced = runtime.path() / "run time 'dir'";
    fs::create_directories(spaced);
    fs::permissions(spaced, fs::perms::owner_all, fs::perm_options::replace);
    const platform::testing::ScopedEnvironment runtimeDirectory("XDG_RUNTIME_DIR", spaced.string());
    for (const std::string command : {"bash \"$SCRIPT\"", "bash $SCRIPT"}) {
        EmbeddedScriptRun run(command, "echo ran-from-file");
        run.confirm();
        ASSERT_TRUE(run.waitForCompletion()) << command;
        EXPECT_NE(run.transcript().find("ran-from-file"), std::string::npos) << command << ": " << run.transcript();
    }
}

TEST(AutomationScriptTerminalIntegrationTest, AnUnsafeFolderFailsTheRunBeforeTheShellStarts) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& folder)> spoil;
    };
    std::vector<Case> cases = {
        {"a symbolic link", [](const fs::path& folder) {
             fs::remove_all(folder);
             fs::create_directories(folder.parent_path() / "elsewhere");
             fs::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
         }},
    };
    if (::geteuid() == 0) {
        cases.push_back({"another user's folder", [](const fs::path& folder) { ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0); }});
    }
    for (const Case& c : cases) {
        EmbeddedScriptRun run("bash \"$SCRIPT\"", "echo never");
        c.spoil(sonatra::automationDirectory());
        run.confirm();
        ASSERT_TRUE(run.waitForCompletion()) << c.name;
        const auto* failed = std::get_if<VoiceCaptureStage::Failed>(&run.stage().value);
        ASSERT_TRUE(failed) << c.name;
        EXPECT_FALSE(run.fixture.dashboard().activeGhosttyTerminalSession()) << c.name;
        ASSERT_TRUE(run.lastEntry()) << c.name;
        EXPECT_EQ(run.lastEntry()->finalText, "") << c.name;
        EXPECT_TRUE(run.lastEntry()->failureStatus) << c.name;
    }
}

TEST(AutomationScriptTerminalIntegrationTest, ACancelClosesTheTerminalAndIsNoticedAtTheNextPoll) {
    platform::testing::TemporaryDirectory markers;
    const fs::path marker = markers.path() / "ended";
    EmbeddedScriptRun run("bash \"$SCRIPT\"", "trap 'echo ended > " + marker.string() + "; exit 143' HUP TERM; echo armed; sleep 30 & wait");
    run.fixture.dashboard().set_activeAIAutomationMethod(Method::scriptAutomation);
    run.confirm();
    ASSERT_TRUE(run.fixture.advanceUntil([&] { return run.transcript().find("armed") != std::string::npos; }));
    const std::shared_ptr<GhosttyTerminalSession> session = run.fixture.dashboard().activeGhosttyTerminalSession();
    const auto recording = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(run.request.requestID.uuidString() + ".wav");
    ASSERT_TRUE(recording && fs::exists(*recording));
    run.fixture.automation().cancelPendingAIAutomation(run.request.requestID);
    EXPECT_EQ(run.stage(), VoiceCaptureStage::idle());
    EXPECT_FALSE(run.fixture.dashboard().activeGhosttyTerminalSession());
    EXPECT_FALSE(run.fixture.dashboard().activeAIAutomationTask());
    EXPECT_FALSE(run.fixture.dashboard().activeCUAExecutionID());
    // The run's task finds out at its next poll, and ends by dropping the recording.
    run.fixture.harness.settle();
    EXPECT_TRUE(fs::exists(*recording));
    run.fixture.harness.scheduler.advance(platform::Duration{0.2});
    run.fixture.harness.settle();
    EXPECT_FALSE(fs::exists(*recording));
    EXPECT_EQ(run.fixture.executor->cancels, std::vector<base::UUID>{run.request.requestID});
    EXPECT_TRUE(AutomationDashboard::automationFiles().empty()) << "the script file stays after a cancel";
    EXPECT_TRUE(run.fixture.advanceUntil([&] { return fs::exists(marker); }));  // the shell was told to end
    EXPECT_TRUE(run.fixture.dashboard().voiceOperationHistoryEntries().empty());
}

// A cancelled script, or one whose program quits, does not act afterwards, whatever it started
// and however that left the shell's process group.
TEST(AutomationScriptTerminalIntegrationTest, NothingTheScriptStartedActsAfterTheRunEnds) {
    struct Road {
        const char* name;
        std::function<void(EmbeddedScriptRun&)> end;
    };
    const Road roads[] = {
        {"cancelled", [](EmbeddedScriptRun& run) { run.fixture.automation().cancelPendingAIAutomation(run.request.requestID); }},
        {"the program quits", [](EmbeddedScriptRun& run) { run.fixture.harness.endDashboard(); }},
    };
    for (const std::string shell : {"/bin/bash", "/bin/sh"}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(shell + ", " + road.name);
            const platform::testing::TemporaryDirectory folder;
            const EscapingProcesses escaping(folder.path());
            EmbeddedScriptRun run(escaping.command(), std::nullopt, shell);
            run.fixture.dashboard().set_activeAIAutomationMethod(Method::scriptAutomation);
            run.confirm();
            ASSERT_TRUE(run.fixture.advanceUntil([&] { return !escaping.pids().empty(); })) << run.transcript();
            const std::vector<int> pids = escaping.pids();
            road.end(run);
            // The run's task notices at its next poll and ends.
            run.fixture.harness.settle();
            run.fixture.harness.scheduler.advance(platform::Duration{0.2});
            run.fixture.harness.settle();
            EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the run's end";
            EXPECT_FALSE(escaping.acted());
        }
    }
}

}  // namespace
}  // namespace mirelunefeature::testing
