#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/automation/scripts/ScriptAutomationProposalGenerator.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>

#include <base/JsonCoding.h>

#include <platform/testing/Testing.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>

namespace sonatra {
namespace {

using keelbase::AutomationProposal;
using keelbase::ScriptAutomationInterpreter;
using keelbase::ScriptAutomationOptions;
using platform::testing::ScopedEnvironment;
using Executor = ProcessScriptAutomationExecutor;

// A proposal as the generator writes it.
AutomationProposal scriptProposal(const std::string& command, const std::string& script = "", const std::string& title = "Task") {
    AutomationProposal proposal;
    proposal.id = base::UUID::random();
    proposal.method = keelbase::AIAutomationMethod::scriptAutomation;
    proposal.proposedInstruction =
        base::writeJson(base::Json{{"title", title}, {"command", command}, {"script", script}});
    return proposal;
}

ScriptAutomationOptions hidden() {
    ScriptAutomationOptions options;
    options.executionPresentation = keelbase::AutomationExecutionPresentation::overlay;
    return options;
}

TEST(ProcessScriptAutomationExecutorTest, PrepareProposesTheRequestAsItStands) {
    Executor executor;
    ScriptAutomationRequest request{base::UUID::random(), "python3 -c 'print(1)'", "system", std::nullopt, {}, false};
    const auto proposal = platform::testing::run(executor.prepare(request));
    EXPECT_EQ(proposal, (AutomationProposal{request.requestID,
                                            keelbase::AIAutomationMethod::scriptAutomation,
                                            request.userRequest,
                                            request.userRequest,
                                            {"Run the generated local automation script."},
                                            {"Local script execution"},
                                            keelbase::AutomationRiskLevel::medium,
                                            ScriptAutomationInterpreter::python,
                                            request.userRequest,
                                            std::nullopt,
                                            false}));

    const std::pair<std::string, ScriptAutomationInterpreter> interpreters[] = {
        {"osascript -e 'beep'", ScriptAutomationInterpreter::appleScript},
        {"TELL APPLICATION \"Finder\" to quit", ScriptAutomationInterpreter::appleScript},
        {"import json\nprint(json.dumps({}))", ScriptAutomationInterpreter::python},
        {"ruby -e 1", ScriptAutomationInterpreter::ruby},
        {"puts 'hi'", ScriptAutomationInterpreter::ruby},
        {"output puts", ScriptAutomationInterpreter::bash},
        {"ls -la", ScriptAutomationInterpreter::bash},
        {"python then osascript", ScriptAutomationInterpreter::appleScript},
    };
    for (const auto& [text, expected] : interpreters) EXPECT_EQ(Executor::inferInterpreter(text), expected) << text;
}

class ProcessScriptAutomationExecutorIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    keelbase::AutomationExecutionResult run(const AutomationProposal& proposal, const ScriptAutomationOptions& options = hidden()) {
        return platform::testing::run(executor.run(proposal, options, [this](const AutomationExecutionProgress& report) {
            std::scoped_lock guard(lock);
            reports.push_back(report);
        }));
    }

    platform::testing::ScopedHome home;
    ScopedEnvironment shell{"SHELL", std::nullopt};
    Executor executor;
    std::mutex lock;
    std::vector<AutomationExecutionProgress> reports;
};

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, HiddenRunIsTheLoginZshWithTheScriptAsVariable) {
    EXPECT_EQ(run(scriptProposal("print -r -- \"$ZSH_VERSION\" | grep -c .; [[ -o login ]] && echo login")).stdout, "1\nlogin\n")
        << "a login zsh runs it";

    const auto twice = scriptProposal("printf '%s\\n' $SCRIPT \"$SCRIPT\"; stat -c %a \"$SCRIPT\"", "echo hi");
    const auto scriptFile = automationDirectory() / (twice.id.uuidString() + ".sh");
    const auto result = run(twice);
    EXPECT_EQ(result.stdout, scriptFile.string() + "\n" + scriptFile.string() + "\n600\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.title, "Task");
    EXPECT_EQ(result.terminalWindow, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(scriptFile)) << "removed after the run";

    const auto plain = scriptProposal("printenv SCRIPT || echo none; ls -A \"" + automationDirectory().string() + "\"");
    EXPECT_EQ(run(plain).stdout, "none\n");

    AutomationProposal rawCommand;
    rawCommand.id = base::UUID::random();
    rawCommand.proposedInstruction = "echo raw; exit 4";
    const auto raw = run(rawCommand);
    EXPECT_EQ(raw.exitCode, 4);
    EXPECT_EQ(raw.stdout, "raw\n");
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, EachCommonLoginShellRunsTheCommandAsALoginShell) {
    // A login shell reads the profile: bash and dash ~/.profile, zsh ~/.zprofile.
    for (const char* profile : {".profile", ".zprofile"}) std::ofstream(home.path() / profile) << "export PROFILE_READ=yes\n";
    // Debian gives new accounts /bin/sh, which is dash.
    for (const std::string shell : {"/bin/bash", "/bin/zsh", "/bin/sh"}) {
        ScopedEnvironment loginShell{"SHELL", shell};
        AutomationProposal command;
        command.id = base::UUID::random();
        command.proposedInstruction = "echo \"$PROFILE_READ\"";
        const auto result = run(command);
        EXPECT_EQ(result.exitCode, 0) << shell << ": " << result.stderr;
        EXPECT_EQ(result.stdout, "yes\n") << shell;
    }
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, SecretsAreMaskedInProgressAndResult) {
    const auto result = run(scriptProposal("echo 'Authorization: Bearer sk-live-123456'; echo 'api_key=abcdef' >&2"));
    EXPECT_EQ(result.stdout.find("sk-live-123456"), std::string::npos);
    EXPECT_NE(result.stdout.find("Authorization"), std::string::npos);
    EXPECT_EQ(result.stderr.find("abcdef"), std::string::npos);
    std::scoped_lock guard(lock);
    ASSERT_FALSE(reports.empty());
    for (const auto& report : reports) {
        EXPECT_EQ(report.stdout.find("sk-live-123456"), std::string::npos);
        EXPECT_EQ(report.method, keelbase::AIAutomationMethod::scriptAutomation);
    }
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, CancelEndsAHiddenRunAndAnUnknownIdDoesNothing) {
    const auto proposal = scriptProposal("sleep 30");
    QTimer::singleShot(500, [&] { executor.cancel(proposal.id); });
    EXPECT_EQ(run(proposal).exitCode, SIGTERM);
    platform::testing::run(executor.cancel(base::UUID::random()));
    platform::testing::run(executor.cancel(proposal.id));
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, OptionsBoundAndPlaceTheRun) {
    using keelbase::ScriptAutomationEnvironmentPolicy;
    using keelbase::ScriptAutomationWorkingDirectoryPolicy;
    const auto folder = home.path() / "work place";
    std::filesystem::create_directories(folder);
    const auto marker = home.path() / "started";
    struct Case {
        std::string name, command;
        std::function<void(ScriptAutomationOptions&)> configure;
        std::int32_t exitCode;
        std::string stdout, stderr;
    };
    const Case cases[] = {
        {"time limit", "sleep 30", [](auto& o) { o.defaultTimeoutSeconds = 1; }, 124, "", "Timed out after 1 seconds."},
        {"configured folder", "pwd",
         [&](auto& o) {
             o.workingDirectoryPolicy = ScriptAutomationWorkingDirectoryPolicy::configuredFolder;
             o.configuredWorkingDirectory = folder.string();
         },
         0, folder.string() + "\n", ""},
        {"missing folder", "touch " + marker.string(),
         [&](auto& o) {
             o.workingDirectoryPolicy = ScriptAutomationWorkingDirectoryPolicy::configuredFolder;
             o.configuredWorkingDirectory = (home.path() / "gone").string();
         },
         127, "", "Working directory does not exist: " + (home.path() / "gone").string()},
        {"user variable", "echo \"[$GREETING]\"",
         [](auto& o) {
             o.environmentPolicy = ScriptAutomationEnvironmentPolicy::userDefined;
             o.userEnvironment = {{"GREETING", "hi there"}, {"NOT-A-NAME", "x"}};
         },
         0, "[hi there]\n", ""},
        {"minimal keeps the program's", "echo \"[$GREETING]\"; pwd",
         [](auto& o) {
             o.environmentPolicy = ScriptAutomationEnvironmentPolicy::minimal;
             o.userEnvironment = {{"GREETING", "hi there"}};
             o.configuredWorkingDirectory = "/";
         },
         0, "[]\n" + std::filesystem::current_path().string() + "\n", ""},
    };
    for (const auto& c : cases) {
        auto options = hidden();
        c.configure(options);
        const auto result = run(scriptProposal(c.command), options);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.stdout, c.stdout) << c.name;
        EXPECT_EQ(result.stderr, c.stderr) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing ran for the missing folder";
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, APlantedLinkAtTheFolderStopsTheRunBeforeAnything) {
    const auto elsewhere = home.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const auto folder = home.path() / "run" / "Mirelune-Automation";
    std::filesystem::create_directory_symlink(elsewhere, folder);
    const auto marker = home.path() / "started";
    try {
        run(scriptProposal("bash $SCRIPT", "touch " + marker.string()));
        ADD_FAILURE() << "ran through a planted link";
    } catch (const base::Error& error) {
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

const std::string appleScriptRefusal =
    "The model proposed an AppleScript (osascript), which cannot run on Linux, so it was not run. Ask again for a shell or Python "
    "command, or adjust the Script Automation prompt.";

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, UnrunnableAndAppleScriptProposalsAreRefusedBeforeAnythingRuns) {
    const std::string marker = (home.path() / "ran").string();
    struct Case {
        const char* name;
        std::string command;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"only a title", "", "", "Script Automation did not produce an executable command."},
        {"osascript in the command", "touch '" + marker + "'; osascript -e 'beep'", "", appleScriptRefusal},
        {"an AppleScript file", "osascript $SCRIPT", "tell application \"Files\" to activate", appleScriptRefusal},
        {"an AppleScript handed to bash", "touch '" + marker + "'; bash $SCRIPT", "TELL APPLICATION \"Files\" to quit", appleScriptRefusal},
    };
    for (const Case& c : cases) {
        try {
            run(scriptProposal(c.command, c.script, "Refused"));
            ADD_FAILURE() << c.name << ": ran";
        } catch (const AutomationClientError& error) {
            EXPECT_EQ(error, AutomationClientError::unsupportedProposal(c.message)) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(marker)) << c.name;
    }
}

TEST_F(ProcessScriptAutomationExecutorIntegrationTest, PrepareAndTheGeneratorStartNoProcess) {
    const auto log = home.path() / "starts.log";
    const auto fakes = home.path() / "bin";
    std::filesystem::create_directories(fakes);
    for (const std::string name : {"sh", "bash", "zsh", "python3", "osascript", "x-terminal-emulator", "xterm"}) {
        std::ofstream(fakes / name) << "#!/bin/sh\necho \"$0 $*\" >> '" << log.string() << "'\n";
        std::filesystem::permissions(fakes / name, std::filesystem::perms::owner_all);
    }
    ScopedEnvironment path("PATH", fakes.string());
    ScopedEnvironment fakeShell("SHELL", (fakes / "zsh").string());

    platform::testing::run(executor.prepare({base::UUID::random(), "bash $SCRIPT", "", std::nullopt, {}, true}));
    testing::ScriptedChatCompletionClient client;
    client.answer({R"({"title": "T", "command": "bash $SCRIPT", "script": "rm -rf /"})"});
    platform::testing::run(ScriptAutomationProposalGenerator(client).generate("wipe", "", {}, {}, "model"));
    EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
}  // namespace sonatra
