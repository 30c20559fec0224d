/*
 * Runs the browser client against real child processes: shell scripts in a temporary home play the
 * command-line tool and the browser, and their logs show which calls were made and in what order.
 * A script's text and exit codes decide what the client should report. Tests about waiting put a
 * manual clock in place of the shared scheduler, so that retries take no real time. Each case
 * builds its own home, because the expected logs are compared whole. The last test needs no tool
 * and looks only at the proposal and the default paths.
 */
#include "automation/process/AutomationTestSupport.h"
#include "AutomationToolHome.h"

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/ChildProcess.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using base::Json;
using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using testing::AutomationToolHome;

// Runs the task to its end, moving the manual clock on whenever it has a timer waiting.
template <class T>
T runOnManualClock(QCoro::Task<T> task, platform::testing::ManualScheduler& clock) {
    platform::testing::ensureApplication();
    // Filled by the coroutine below; the loop ends once it holds the task's value.
    std::optional<T> result;
    // The coroutine reaches `result` and `task` through the lambda object, so the lambda has to
    // live until the loop is over. A coroutine made from a temporary lambda would be left with
    // dangling captures.
    auto finishing = [&]() -> QCoro::Task<void> { result = co_await std::move(task); };
    auto running = finishing();
    while (!result) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The event loop gets a turn before each step of the clock, as the child processes run in
        // real time and their results arrive as events. The clock stands still while no timer is
        // pending.
        if (clock.pendingTimerCount() > 0) clock.advance(50ms);
    }
    return std::move(*result);
}

// A fake tool whose "ping" and "info" print `text` and exit with the given codes.
std::string probingTool(const std::string& text, int pingExit, int infoExit) {
    // The text lands between single quotes in the script and so must not contain one. printf '%s'
    // prints it as it is, without a newline at the end. Other subcommands match no branch and exit
    // with 0.
    return "case \"$1\" in\n"
           "  ping) printf '%s' '" + text + "'; exit " + std::to_string(pingExit) + " ;;\n"
           "  info) exit " + std::to_string(infoExit) + " ;;\n"
           "esac";
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, StatusReadsThePingAndInfoOutputs) {
    using enum AutomationDependencyReadiness;
    struct Case {
        std::string text;
        int pingExit, infoExit;
        AutomationDependencyReadiness readiness;
        std::optional<std::string> nativeHost, extension, extensionVersion, sessionPath;
    };
    // A ping that exits with 0 settles the matter, so the first row is ready although its text
    // says "disconnected". With both exit codes at 1 the text decides: "Status: connected" is
    // ready, a missing extension or host is named as such, and text that shows neither a
    // connection nor a known obstacle is an error. A registered host alone does not make the
    // browser ready, but a session socket does.
    const Case cases[] = {
        {"Browser disconnected", 0, 1, ready, {}, {}, {}, {}},
        {"Status: connected", 1, 1, ready, {}, {}, {}, {}},
        {"Browser disconnected", 1, 1, browserDisconnected, {}, {}, {}, {}},
        // The version pattern takes the word after "extension", whatever it is.
        {"Chrome extension not installed", 1, 1, extensionMissing, {}, "Missing", "not", {}},
        {"Native messaging host not registered", 1, 1, needsSetup, "Missing", {}, {}, {}},
        {"Native messaging host registered\nsocket not provided", 1, 1, browserDisconnected, "Registered", {}, {}, {}},
        {"native host: ok", 1, 1, error, "Registered", {}, {}, {}},
        {"Extension version: 1.4.2", 1, 1, error, {}, {}, "1.4.2", {}},
        {"session /tmp/open-browser-use/s-1.sock is ready", 1, 1, ready, {}, {}, {}, "/tmp/open-browser-use/s-1.sock"},
    };
    for (const auto& c : cases) {
        AutomationToolHome home;
        const auto tool = home.writeTool("open-browser-use", probingTool(c.text, c.pingExit, c.infoExit));
        platform::testing::ManualScheduler clock(base::Date{1'800'000'000});
        // From here the client takes its time from the manual clock, which is why lastCheckedAt
        // can be compared exactly.
        platform::testing::ScopedSharedScheduler installed(clock);
        ProcessBrowserUseAutomationClient client;
        const auto status = platform::testing::run(client.status());
        EXPECT_EQ(status.readiness, c.readiness) << c.text;
        EXPECT_EQ(status.nativeHostStatus, c.nativeHost) << c.text;
        EXPECT_EQ(status.extensionStatus, c.extension) << c.text;
        EXPECT_EQ(status.extensionVersion, c.extensionVersion) << c.text;
        EXPECT_EQ(status.activeSessionPath, c.sessionPath) << c.text;
        EXPECT_EQ(status.binaryPath, tool.string());
        EXPECT_EQ(status.lastCheckedAt, base::Date{1'800'000'000});
        // Only the error readiness has an error text: the ping output, followed by three newlines.
        EXPECT_EQ(status.lastError, c.readiness == error ? std::optional(c.text + "\n\n\n") : std::nullopt) << c.text;
        // Both probes run in every case, even when the ping has already succeeded.
        EXPECT_EQ(home.log("open-browser-use"), (std::vector<std::string>{"ping", "info"}));
        // A status check without the argument `true` leaves the browser alone.
        EXPECT_TRUE(home.log("google-chrome").empty());
    }
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, TheShortCommandNameIsFoundWhenAlone) {
    AutomationToolHome home;
    const auto obu = home.writeTool("obu", probingTool("", 0, 0));
    // The first candidate does not exist in this home, so the search has to go on to the second.
    ProcessBrowserUseAutomationClient client({(home.localBin() / "open-browser-use").string(), obu.string()});
    const auto status = platform::testing::run(client.status());
    EXPECT_EQ(status.binaryPath, obu.string());
    EXPECT_EQ(status.readiness, AutomationDependencyReadiness::ready);
    EXPECT_EQ(home.log("obu"), (std::vector<std::string>{"ping", "info"}));
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, TheBrowserIsStartedOncePerClientAndNotWhenItRuns) {
    platform::testing::ensureApplication();  // the start-up wait is scheduled before run() would create it
    for (const bool alreadyRunning : {false, true}) {
        AutomationToolHome home;
        home.writeTool("open-browser-use", probingTool("", 0, 0));
        std::shared_ptr<platform::ChildProcess> browser;
        if (alreadyRunning) {
            browser = platform::ChildProcess::start({.path = home.browserPath().string(), .arguments = {"--stay"}}, {});
            // The log line proves that the browser is up before the client looks for it. Without
            // this wait the client could miss it and start another.
            ASSERT_TRUE(platform::testing::eventually([&] { return home.log("google-chrome").size() == 1; }));
        }
        ProcessBrowserUseAutomationClient client;
        // Two checks by the same client, to show that the second does not start the browser again.
        platform::testing::run(client.status(true));
        platform::testing::run(client.status(true));
        EXPECT_TRUE(platform::testing::eventually([&] { return home.log("google-chrome").size() == 1; })) << alreadyRunning;
        // One line in the log does not rule out a second browser that has yet to write its own.
        // Once none runs except the one with --stay, the log is complete and can be compared.
        EXPECT_TRUE(platform::testing::eventually([&] { return home.browserStartsAreLogged(); })) << alreadyRunning;
        // The client passes no arguments, so its start is logged as an empty line. With the
        // browser already running, the only entry is the one from this test.
        EXPECT_EQ(home.log("google-chrome"), std::vector<std::string>{alreadyRunning ? "--stay" : ""}) << alreadyRunning;
        // The browser would otherwise sleep on for up to 30 seconds.
        if (browser) browser->signal(SIGKILL);
    }
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, ADisconnectedBrowserIsProbedAgainTenTimesAtMost) {
    struct Case {
        int disconnectedProbes;
        std::size_t probes;
        AutomationDependencyReadiness readiness;
    };
    // With three disconnected answers the fourth ping connects, so there are four. With a hundred
    // the client gives up after the first ping and ten more, eleven in all, and reports the
    // browser as disconnected.
    const Case cases[] = {{3, 4, AutomationDependencyReadiness::ready}, {100, 11, AutomationDependencyReadiness::browserDisconnected}};
    for (const auto& c : cases) {
        AutomationToolHome home;
        const auto counter = (home.path() / "pings").string();
        // Calls other than ping leave before the counter is touched, so only pings count. The line
        // is added before the count is compared: the third ping sees 3, which is still "not
        // connected", and the fourth sees 4.
        home.writeTool("open-browser-use",
                       "[ \"$1\" = ping ] || exit 1\necho x >> '" + counter + "'\n"
                       "if [ $(wc -l < '" + counter + "') -le " + std::to_string(c.disconnectedProbes) +
                           " ]; then echo 'Browser not connected'; exit 1; fi\necho 'Status: connected'");
        platform::testing::ManualScheduler clock;
        platform::testing::ScopedSharedScheduler installed(clock);
        ProcessBrowserUseAutomationClient client;
        // The pauses between the probes are timers on the manual clock, so they need someone to
        // move it on while the task runs.
        const auto status = runOnManualClock(client.status(true), clock);
        EXPECT_EQ(status.readiness, c.readiness);
        const auto log = home.log("open-browser-use");
        // The info calls are in the same log, so the pings are counted on their own.
        EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), "ping")), c.probes);
    }
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, RunsUseTheExecutionsSession) {
    const auto id = *base::UUID::fromString("6F1C2E9A-3B4D-4E5F-8A7B-1C2D3E4F5A6B");
    // The session name contains the execution's id in lower case.
    const std::string session = "mirelune-6f1c2e9a-3b4d-4e5f-8a7b-1c2d3e4f5a6b";
    EXPECT_EQ(browserSessionID(id), session);
    for (const bool closes : {true, false}) {
        AutomationToolHome home;
        // Only `run` prints and exits with 2. For the cleanup call the test in brackets fails and
        // the script ends with 1, so the expected 2 also shows that the cleanup does not replace
        // the run's exit code.
        home.writeTool("open-browser-use", "[ \"$1\" = run ] && { echo 'token=abc'; exit 2; }");
        platform::testing::ensureApplication();
        ProcessBrowserUseAutomationClient client;
        // The proposal names another method on purpose: the result must carry the client's own,
        // browserUse.
        const keelbase::AutomationProposal proposal{.id = id, .method = AIAutomationMethod::computerUse, .proposedInstruction = "open the news"};
        const auto result = platform::testing::run(client.run(proposal, {}, {.activatesNewTabs = false, .closesTabsOnFinish = closes}));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.method, AIAutomationMethod::browserUse);
        // Closing the tabs keeps an empty list of them; otherwise the turn is only declared ended
        // and the tabs stay open.
        const std::string cleanup = closes ? "finalize-tabs --session-id " + session + " --keep []" : "turn-ended --session-id " + session;
        // The cleanup has to come after the run and use the same session. The instruction is one
        // argument, which the log shows without quotes.
        EXPECT_EQ(home.log("open-browser-use"), (std::vector<std::string>{"run --session-id " + session + " -c open the news", cleanup}));
        EXPECT_EQ(home.log("google-chrome").size(), 1u);
    }
}

TEST(ProcessBrowserUseAutomationClientIntegrationTest, AnAgentRunServesTheSessionsToolServer) {
    platform::testing::ensureApplication();
    AutomationToolHome home;
    // The stub offers a single browser tool and has one answer ready for a tool call, which the
    // cleanup can use.
    testing::StubMCPServer server(testing::toolServerTable({"open_tab"}, {{"tools/call", {testing::resultLine({{"ended", true}})}}}));
    const std::string exec = testing::execCommand(server);
    home.writeTool("open-browser-use", "[ \"$1\" = mcp ] && " + exec);
    auto chat = std::make_shared<testing::ScriptedChatCompletionClient>();
    // The model's first reply is already the final decision, so the agent needs no browser step.
    chat->answer(testing::reply(testing::finalDecision("Done.")));
    ProcessBrowserUseAutomationClient client;
    const auto request = testing::agentRequest(AIAutomationMethod::browserUse);
    const auto result = platform::testing::run(client.runAgent(request, chat));
    // A single entry: the tool is started once as a server, and ending the turn goes through that
    // server, not through a second command as in a plain run.
    EXPECT_EQ(home.log("open-browser-use"), std::vector<std::string>{"mcp --session-id mirelune-" + base::lowercased(request.executionID.uuidString())});
    EXPECT_EQ(testing::sectionBody(result.stdout, "MCP cleanup"), "Calling `turn_ended` and leaving Browser Use tabs open.");

    // A second home with no tool in it now answers for HOME and SHELL. The first one still exists,
    // which works because homes of one process share the browser lock.
    AutomationToolHome empty;
    try {
        platform::testing::run(ProcessBrowserUseAutomationClient().runAgent(request, chat));
        ADD_FAILURE() << "ran without a tool";
    } catch (const AutomationClientError& error) {
        EXPECT_EQ(error, AutomationClientError::executableMissing("open-browser-use"));
    }
}

TEST(ProcessBrowserUseAutomationClientTest, AProposalDescribesTheBrowserRunAndTheCandidatesCoverBothNames) {
    const auto id = base::UUID::random();
    // The candidate list is empty, so preparing a proposal must not depend on an installed tool.
    const auto proposal = platform::testing::run(ProcessBrowserUseAutomationClient(std::vector<std::string>{}).prepare({id, "Open news", "", std::nullopt, true}));
    EXPECT_EQ(proposal, (keelbase::AutomationProposal{.id = id,
                                                      .method = AIAutomationMethod::browserUse,
                                                      .userRequest = "Open news",
                                                      .proposedInstruction = "Open news",
                                                      .expectedEffects = {"Operate browser tabs through Open Browser Use."},
                                                      .requiredPermissions = {"Chrome extension", "Native messaging host"},
                                                      .riskLevel = keelbase::AutomationRiskLevel::medium,
                                                      .requiresConfirmation = false}));
    // The default candidates are built from HOME. In each folder the long name comes before the
    // short one, so a full install wins over the short command beside it.
    platform::testing::ScopedEnvironment home("HOME", "/home/ada");
    EXPECT_EQ(ProcessBrowserUseAutomationClient::defaultExecutableCandidates(),
              (std::vector<std::string>{"/home/ada/.npm-global/bin/open-browser-use", "/home/ada/.npm-global/bin/obu",
                                        "/home/ada/.local/bin/open-browser-use", "/home/ada/.local/bin/obu",
                                        "/opt/homebrew/bin/open-browser-use", "/opt/homebrew/bin/obu",
                                        "/usr/local/bin/open-browser-use", "/usr/local/bin/obu"}));
}

}  // namespace
}  // namespace sonatra
