/*
 * Runs the stdio MCP client against real servers from the npm tools folder, covering the
 * handshake, tool calls, cancelling by id, the time limit and errors that a tool reports itself.
 * The fixture starts one server for each test and shakes hands with it before the body runs. Its
 * id ties the parts together: the client is created with it, and the process registry and
 * cancelAutomationProcesses find the server by it. The time limit is tested on a manual scheduler,
 * while the server process itself is real.
 */
#include "automation/process/AutomationTestSupport.h"

#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/automation/agent/AIAutomationStdioMCPClient.h>
#include <sonatra/automation/agent/MCPClientError.h>

#include <platform/ChildProcess.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using base::Json;

// A server of the npm folder; a missing one fails the test with what to run.
std::string npmServer(const std::string& name) {
    const auto path = platform::testing::npmToolsFolder() / name;
    if (!std::filesystem::exists(path)) {
        // Marks the test as failed without leaving it, since a fatal assertion cannot be used in a
        // function that returns a value. The path is returned all the same.
        ADD_FAILURE() << path.string() << " is missing: run scripts/install-deps";
    }
    return path.string();
}

bool listsTool(const MCPServerHandshake& handshake, const std::string& name) {
    return std::any_of(handshake.tools.begin(), handshake.tools.end(), [&](const auto& tool) { return tool.name == name; });
}

class EverythingServerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        const std::string server = npmServer("mcp-server-everything");
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(std::filesystem::exists(server));
        client = std::make_unique<AIAutomationStdioMCPClient>(id, server, std::vector<std::string>{"stdio"});
        handshake = platform::testing::run(client->initialize());
    }
    void TearDown() override {
        // Null when SetUp stopped before it made the client.
        if (client) client->close();
    }

    base::UUID id = base::UUID::random();
    std::unique_ptr<AIAutomationStdioMCPClient> client;
    MCPServerHandshake handshake;
};

TEST_F(EverythingServerIntegrationTest, HandshakeListsItsToolsAndCallsReturnContent) {
    ASSERT_TRUE(listsTool(handshake, "echo"));
    const auto echoed = platform::testing::run(client->callTool("echo", {{"message", "hello there"}}));
    ASSERT_TRUE(echoed["content"].is_array());
    EXPECT_EQ(echoed["content"][0]["type"], "text");
    EXPECT_NE(echoed["content"][0]["text"].get<std::string>().find("hello there"), std::string::npos);

    ASSERT_TRUE(listsTool(handshake, "get-tiny-image"));
    const auto image = platform::testing::run(client->callTool("get-tiny-image", Json::object()));
    const auto& content = image["content"];
    EXPECT_TRUE(std::any_of(content.begin(), content.end(), [](const Json& item) { return item["type"] == "image"; }));
    EXPECT_FALSE(client->stderrText().empty()) << "its start-up line on standard error";
}

TEST_F(EverythingServerIntegrationTest, CancelByIdUnblocksALongRunningCall) {
    ASSERT_TRUE(listsTool(handshake, "trigger-long-running-operation"));
    // The call below holds this thread until it ends, so the cancel has to come from another one.
    // It waits until the call is in flight, or it could hit an idle server.
    std::thread canceller([this] {
        EXPECT_TRUE(platform::testing::eventually([&] { return testing::awaitsServerAnswer(id); })) << "the call is sent";
        cancelAutomationProcesses(id);
    });
    const auto started = std::chrono::steady_clock::now();
    try {
        platform::testing::run(client->callTool("trigger-long-running-operation", {{"duration", 30}, {"steps", 5}}));
        ADD_FAILURE() << "the call finished";
    } catch (const MCPClientError& error) {
        // A cancel by id alone reaches the caller as the end of the process, not as a
        // cancellation.
        EXPECT_EQ(error.kind(), MCPClientError::Kind::processExited);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the operation ran its 30 s";
    // The thread reads id through this, so it must end before the fixture does.
    canceller.join();
}

// An operation that outlasts the tool call's limit ends the call with the reason, and the server.
TEST_F(EverythingServerIntegrationTest, ACallUnansweredWithinItsLimitFailsAndEndsTheServer) {
    ASSERT_TRUE(listsTool(handshake, "trigger-long-running-operation"));
    std::shared_ptr<platform::ChildProcess> server;
    {
        // The map is read under the registry's lock, which is released before the call starts. The
        // shared pointer keeps the process object at hand for the last check, whether or not the
        // registry still holds it.
        std::scoped_lock guard(AIAutomationMCPProcessRegistry::lock());
        server = AIAutomationMCPProcessRegistry::processes().at(id);
    }
    platform::testing::ManualScheduler scheduler;
    // Installed after the handshake in SetUp. From here the call's limit passes only through
    // advance, so 120 seconds cost no real waiting.
    platform::testing::ScopedSharedScheduler installed(scheduler);
    std::exception_ptr failure;
    bool ended = false;
    // The lambda captures nothing on purpose: its closure dies at the end of this statement, while
    // the coroutine goes on after its first suspension. Reference parameters live in the
    // coroutine's frame and point to objects that outlast the call.
    [](AIAutomationStdioMCPClient& mcp, std::exception_ptr& thrown, bool& done) -> QCoro::Task<void> {
        try {
            auto calling = mcp.callTool("trigger-long-running-operation", {{"duration", 3600}, {"steps", 1}});
            co_await std::move(calling);
        } catch (...) {
            thrown = std::current_exception();
        }
        done = true;
    }(*client, failure, ended);
    ASSERT_TRUE(platform::testing::eventually([&] { return testing::awaitsServerAnswer(id); })) << "the call is sent";
    // One tick short of the limit, then one tick more below, so the limit is pinned exactly. The
    // events are processed in between to let an early end show.
    scheduler.advance(AIAutomationStdioMCPClient::toolCallTimeLimit - platform::Duration(1));
    platform::testing::processEvents();
    EXPECT_FALSE(ended) << "ended before its limit";
    scheduler.advance(platform::Duration(1));
    ASSERT_TRUE(platform::testing::eventually([&] { return ended; }, platform::testing::processEvents));
    try {
        // Without a stored exception the call has returned normally, which is the failure reported
        // next.
        if (failure) std::rethrow_exception(failure);
        ADD_FAILURE() << "the call finished";
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error.kind(), MCPClientError::Kind::timedOut);
        EXPECT_STREQ(error.what(), "The tool server did not answer the call of the tool \"trigger-long-running-operation\" within 120 seconds.");
    }
    // SIGKILL follows for a server that stays after SIGTERM.
    scheduler.advance(platform::ChildProcess::terminationGrace);
    // The grace period was passed on the manual scheduler, but the real process needs a moment to
    // exit, so its state is polled.
    EXPECT_TRUE(platform::testing::eventually([&] { return !server->isRunning(); })) << "the server was left running";
}

TEST(FilesystemServerIntegrationTest, ListsTheFolderAndReturnsTheToolsOwnErrors) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory folder;
    std::ofstream(folder / "notes-for-the-test.txt") << "hello";
    // The server and the later request get the same canonical path, so a symbolic link in the
    // temporary path cannot make them differ.
    AIAutomationStdioMCPClient client(base::UUID::random(), npmServer("mcp-server-filesystem"),
                                      {std::filesystem::canonical(folder.path()).string()});
    const auto handshake = platform::testing::run(client.initialize());
    EXPECT_EQ(handshake.instructions, "");
    const auto listing = platform::testing::run(
        client.callTool("list_directory", {{"path", std::filesystem::canonical(folder.path()).string()}}));
    EXPECT_NE(base::writeJson(listing).find("notes-for-the-test.txt"), std::string::npos);
    const auto outside = platform::testing::run(client.callTool("read_text_file", {{"path", "/etc/hostname"}}));
    // A path outside the served folder comes back as a normal result with isError set. It does not
    // throw, unlike the time-out and the cancel above.
    EXPECT_EQ(outside["isError"], true);
    client.close();
}

}  // namespace
}  // namespace sonatra
