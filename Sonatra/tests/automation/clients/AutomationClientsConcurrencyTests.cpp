/*
 * Drives the two process clients from several threads at once, with scripts in a temporary tool
 * home standing in for the real tools. The first test cancels an agent run and then a direct run
 * from a second thread while the main thread waits for them. The second lets two threads ask one
 * client for its status and counts how often the browser was started. Atomics carry the state
 * between threads, and the main thread must keep its event loop turning.
 */
#include "automation/process/AutomationTestSupport.h"
#include "AutomationToolHome.h"

#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace sonatra {
namespace {

using base::Json;
using keelbase::AIAutomationMethod;
using testing::AutomationToolHome;

// Spins the main thread's event loop until `done` holds.
void spinUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(AutomationClientsConcurrencyTest, AnotherThreadCancelsAnAgentRunAndADirectRunWhileTheyWait) {
    platform::testing::ensureApplication();
    AutomationToolHome home;
    testing::StubMCPServer server(testing::toolServerTable({"click"}, {{"tools/call", Json::array({{{"sleep", 30}}})}}));
    const std::string exec = testing::execCommand(server);
    // The script serves both ways to run: "mcp" starts the stub server, whose tool call sleeps for
    // 30 seconds, and "call" just sleeps. With exec the sleep replaces the shell, so a signal to
    // the process reaches it directly.
    home.writeTool("open-computer-use", "case \"$1\" in mcp) " + exec + " ;; call) exec sleep 30 ;; esac");
    ProcessComputerUseAutomationClient client;

    auto chat = std::make_shared<testing::ScriptedChatCompletionClient>();
    chat->answer(testing::reply(testing::toolDecision("click", {{"x", 1}})));
    const auto request = testing::agentRequest(AIAutomationMethod::computerUse);
    base::CancellationToken token;
    std::atomic<bool> calling{false};
    auto progress = [&](const AutomationExecutionProgress& report) {
        // The report holds the transcript so far, so this header shows that the run has got to its
        // first tool call.
        if (report.stdout.find("## MCP tool call 1") != std::string::npos) calling = true;
    };
    std::thread agentCanceller([&] {
        EXPECT_TRUE(platform::testing::eventually([&] { return calling && testing::awaitsServerAnswer(request.executionID); }))
            << "the tool call is sent";
        // The token is set before the process is stopped, so it is already cancelled when the call
        // breaks off, and the run must end in CancellationError.
        token.cancel();
        // A new client does the cancelling, so the run has to be found by its id and not through
        // the object that started it.
        platform::testing::run(ProcessComputerUseAutomationClient().cancel(request.executionID));
    });
    EXPECT_THROW(platform::testing::run(client.runAgent(request, chat, progress, token)), base::CancellationError);
    agentCanceller.join();

    const keelbase::AutomationProposal proposal{.id = base::UUID::random(), .proposedInstruction = R"([{"tool": "wait"}])"};
    // A cancel that comes before the run has started its process finds nothing, so it is repeated
    // until the run ends.
    std::atomic<bool> ran{false};
    std::thread directCanceller([&] {
        EXPECT_TRUE(platform::testing::eventually([&] {
            platform::testing::run(ProcessComputerUseAutomationClient().cancel(proposal.id));
            return ran.load();
        }));
    });
    // The exit code is the signal's own number, not the shell's form of 128 plus the number.
    EXPECT_EQ(platform::testing::run(client.run(proposal)).exitCode, SIGTERM);
    // Set before the join, because the canceller repeats its cancel until it sees this.
    ran = true;
    directCanceller.join();
}

TEST(AutomationClientsConcurrencyTest, TwoThreadsOpeningTheBrowserOnOneClientStartItOnce) {
    platform::testing::ensureApplication();
    AutomationToolHome home;
    home.writeTool("open-browser-use", "exit 0");
    ProcessBrowserUseAutomationClient client;
    std::atomic<int> finished{0};
    auto ask = [&] {
        const auto status = platform::testing::run(client.status(true));
        EXPECT_EQ(status.readiness, keelbase::AutomationDependencyReadiness::ready);
        ++finished;
    };
    // The waits resume on the main thread, which spins until both have their status.
    std::thread first(ask), second(ask);
    spinUntil([&] { return finished == 2; });
    // Joining before the spin would block the main thread, on which the waits resume, and neither
    // thread would end.
    first.join();
    second.join();
    EXPECT_TRUE(platform::testing::eventually([&] { return home.log("google-chrome").size() == 1; }));
    EXPECT_TRUE(platform::testing::eventually([&] { return home.browserStartsAreLogged(); }));
    // Counted again once the starts are logged: the first check passes as soon as one entry is
    // there and would miss a second start that is logged later.
    EXPECT_EQ(home.log("google-chrome").size(), 1u);
}

}  // namespace
}  // namespace sonatra
