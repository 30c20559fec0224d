#include "automation/process/AutomationTestSupport.h"
#include "AutomationToolHome.h"

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/agent/MCPClientError.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/Scheduler.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using base::Json;
using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::CUAPermissionState;
using testing::AutomationToolHome;

// A fake "open-computer-use" answering the three probe commands.
std::string probingTool(const std::string& help, const std::string& doctor, int doctorExit, const std::string& apps, int appsExit) {
    return "case \"$1\" in\n"
           "  -h) printf '%s' '" + help + "' ;;\n"
           "  doctor) printf '%s' '" + doctor + "' >&2; exit " + std::to_string(doctorExit) + " ;;\n"
           "  call) printf '%s' '" + apps + "'; exit " + std::to_string(appsExit) + " ;;\n"
           "esac";
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, StatusReadsTheProbeOutputs) {
    struct Case {
        std::string name;
        std::string help, doctor;
        int doctorExit;
        std::string apps;
        int appsExit;
        AutomationDependencyReadiness readiness;
        CUAPermissionState accessibility, screenRecording;
        std::optional<std::string> version;
    };
    using enum AutomationDependencyReadiness;
    constexpr auto granted = CUAPermissionState::granted, missing = CUAPermissionState::missing, unset = CUAPermissionState::unknown;
    const Case cases[] = {
        {"apps listed though doctor fails", "usage", "Accessibility: missing", 1, "Finder", 0, ready, missing, unset, std::nullopt},
        {"granted words, doctor fine", "version: 2.0.1", "Accessibility granted\nScreen Recording granted", 0, "", 1, ready, granted,
         granted, "2.0.1"},
        {"granted words, doctor fails", "v2.0", "Accessibility granted\nScreen Recording granted", 1, "", 1, error, granted, granted,
         std::nullopt},
        {"one missing makes both missing", "V 1.2-beta", "Screen Recording checked", 0, "Accessibility permission is missing", 1,
         needsPermissions, missing, missing, "1.2-beta"},
        {"no accessibility word", "", "Screen Recording: ok", 0, "", 1, ready, unset, granted, std::nullopt},
        {"doctor timed out", "", "checking\nTimed out after 12 seconds.", 124, "", 1, error, unset, unset, std::nullopt},
    };
    for (const auto& c : cases) {
        AutomationToolHome home;
        const auto tool = home.writeTool("open-computer-use", probingTool(c.help, c.doctor, c.doctorExit, c.apps, c.appsExit));
        platform::testing::ManualScheduler clock(base::Date{1'800'000'000});
        platform::testing::ScopedSharedScheduler installed(clock);
        ProcessComputerUseAutomationClient client;
        const auto status = platform::testing::run(client.status());
        EXPECT_EQ(status.readiness, c.readiness) << c.name;
        EXPECT_EQ(status.accessibilityPermission, c.accessibility) << c.name;
        EXPECT_EQ(status.screenRecordingPermission, c.screenRecording) << c.name;
        EXPECT_EQ(status.version, c.version) << c.name;
        EXPECT_EQ(status.binaryPath, tool.string()) << c.name;
        EXPECT_EQ(status.lastCheckedAt, base::Date{1'800'000'000}) << c.name;
        const std::string combined = c.help + "\n\n\n" + c.doctor + "\n" + c.apps + "\n";
        EXPECT_EQ(status.lastError, c.readiness == error ? std::optional(combined) : std::nullopt) << c.name;
        EXPECT_EQ(home.log("open-computer-use"), (std::vector<std::string>{"-h", "doctor", "call list_apps"})) << c.name;
    }
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, AMissingToolIsNotInstalledAndCannotRun) {
    AutomationToolHome home;
    // Present but not executable: skipped.
    std::ofstream(home.localBin() / "open-computer-use") << "#!/bin/sh\n";
    platform::testing::ManualScheduler clock(base::Date{1'800'000'000});
    platform::testing::ScopedSharedScheduler installed(clock);
    ProcessComputerUseAutomationClient client;
    auto expected = keelbase::AutomationDependencyStatus::unknown();
    expected.readiness = AutomationDependencyReadiness::notInstalled;
    expected.lastCheckedAt = base::Date{1'800'000'000};
    EXPECT_EQ(platform::testing::run(client.status()), expected);
    auto chat = std::make_shared<testing::ScriptedChatCompletionClient>();
    try {
        platform::testing::run(client.runAgent(testing::agentRequest(AIAutomationMethod::computerUse), chat));
        ADD_FAILURE() << "the agent run started";
    } catch (const AutomationClientError& error) {
        EXPECT_EQ(error, AutomationClientError::executableMissing("open-computer-use"));
        EXPECT_STREQ(error.what(), "open-computer-use is not installed or is not executable.");
    }
    EXPECT_TRUE(chat->calls().empty());
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, AToolOnlyTheLoginShellFindsIsUsed) {
    platform::testing::TemporaryDirectory shellBin;
    AutomationToolHome home(shellBin.path().string());
    const auto tool = home.writeTool("open-computer-use", probingTool("", "", 0, "", 0), shellBin.path());
    ProcessComputerUseAutomationClient client({(home.path() / "nowhere/open-computer-use").string()});
    const auto status = platform::testing::run(client.status());
    EXPECT_EQ(status.readiness, AutomationDependencyReadiness::ready);
    EXPECT_EQ(status.binaryPath, tool.string());
    const auto resolved = resolveExecutable("open-computer-use", client.executableCandidates());
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->environment.at("PATH").rfind(shellBin.path().string() + ":" + (home.path() / "nowhere").string() + ":", 0), 0u);
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, ADirectRunPassesTheCallsAndEndsTheTurn) {
    AutomationToolHome home;
    home.writeTool("open-computer-use", "[ \"$1\" = call ] && { echo 'clicked with Authorization: Bearer sk-live-1'; echo 'warn' >&2; exit 3; }");
    ProcessComputerUseAutomationClient client;
    const auto id = base::UUID::random();
    keelbase::AutomationProposal proposal{.id = id, .method = AIAutomationMethod::browserUse};

    proposal.proposedInstruction = "Please open Mail and then reply.";
    try {
        platform::testing::run(client.run(proposal));
        ADD_FAILURE() << "plain text ran";
    } catch (const AutomationClientError& error) {
        EXPECT_STREQ(error.what(), "Computer Use execution requires JSON with a calls array.");
    }
    EXPECT_TRUE(home.log("open-computer-use").empty());

    proposal.proposedInstruction = "Plan:\n```json\n{\"calls\": [{\"tool\": \"click\", \"args\": {\"x\": 1}}]}\n```";
    std::vector<AutomationExecutionProgress> reports;
    const auto result = platform::testing::run(client.run(proposal, [&](const AutomationExecutionProgress& report) { reports.push_back(report); }));
    EXPECT_EQ(home.log("open-computer-use"),
              (std::vector<std::string>{R"(call --calls [{"tool":"click","args":{"x":1}}])", "turn-ended"}));
    EXPECT_EQ(result, (keelbase::AutomationExecutionResult{.executionID = id,
                                                           .method = AIAutomationMethod::computerUse,
                                                           .exitCode = 3,
                                                           .stdout = "clicked with Authorization: Bearer [REDACTED]\n",
                                                           .stderr = "warn\n"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().method, AIAutomationMethod::computerUse);
    for (const auto& report : reports) EXPECT_EQ(report.stdout.find("sk-live-1"), std::string::npos);
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, AProposalDescribesTheComputerUseRun) {
    const auto id = base::UUID::random();
    const auto proposal = platform::testing::run(ProcessComputerUseAutomationClient(std::vector<std::string>{}).prepare({id, "Open Mail", "ignored", std::nullopt, true}));
    EXPECT_EQ(proposal, (keelbase::AutomationProposal{.id = id,
                                                      .method = AIAutomationMethod::computerUse,
                                                      .userRequest = "Open Mail",
                                                      .proposedInstruction = "Open Mail",
                                                      .expectedEffects = {"Operate visible desktop apps through Open Computer Use."},
                                                      .requiredPermissions = {},
                                                      .riskLevel = keelbase::AutomationRiskLevel::medium,
                                                      .requiresConfirmation = false}));
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, ACancelFromANewInstanceEndsARun) {
    AutomationToolHome home;
    home.writeTool("open-computer-use", "[ \"$1\" = call ] && exec sleep 30");
    ProcessComputerUseAutomationClient client;
    keelbase::AutomationProposal proposal{.id = base::UUID::random(), .proposedInstruction = R"([{"tool": "wait"}])"};
    platform::testing::ensureApplication();
    platform::Scheduler::shared().after(500ms, [id = proposal.id] { ProcessComputerUseAutomationClient().cancel(id); });
    const auto result = platform::testing::run(client.run(proposal));
    EXPECT_EQ(result.exitCode, SIGTERM);
    EXPECT_EQ(home.log("open-computer-use").back(), "turn-ended");
}

TEST(ProcessComputerUseAutomationClientIntegrationTest, ACancelEndsAnAgentRunsToolServer) {
    struct Case {
        bool tokenCancelled;
        std::string outcome;
    };
    const Case cases[] = {{false, "MCP process exited"}, {true, "cancelled"}};
    for (const auto& c : cases) {
        AutomationToolHome home;
        testing::StubMCPServer server(testing::toolServerTable({"click"}, {{"tools/call", Json::array({{{"sleep", 30}}})}}));
        const std::string exec = testing::execCommand(server);
        home.writeTool("open-computer-use", "[ \"$1\" = mcp ] && " + exec);
        auto chat = std::make_shared<testing::ScriptedChatCompletionClient>();
        chat->answer(testing::reply(testing::toolDecision("click", {{"x", 1}})));
        ProcessComputerUseAutomationClient client;
        auto request = testing::agentRequest(AIAutomationMethod::computerUse);
        base::CancellationToken token;
        std::vector<std::string> titles;
        auto progress = [&](const AutomationExecutionProgress& report) {
            titles = testing::sectionTitles(report.stdout);
            if (titles.back() != "MCP tool call 1") return;
            if (c.tokenCancelled) token.cancel();
            platform::Scheduler::shared().after(300ms, [id = request.executionID] { ProcessComputerUseAutomationClient().cancel(id); });
        };
        std::string outcome = "no failure";
        try {
            platform::testing::run(client.runAgent(request, chat, progress, token));
        } catch (const base::CancellationError&) {
            outcome = "cancelled";
        } catch (const MCPClientError& error) {
            EXPECT_EQ(error.kind(), MCPClientError::Kind::processExited);
            outcome = "MCP process exited";
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(home.log("open-computer-use"), std::vector<std::string>{"mcp"});
        EXPECT_EQ(titles.back(), "MCP tool call 1");
    }
}

}  // namespace
}  // namespace sonatra
