/*
 * Exercises the client that starts a tool server as a child process and exchanges JSON lines with
 * it over standard input and output. Tests script a stub server by a table of answers, start a
 * client with start(), run its calls to completion and compare the messages, failure texts or
 * process state. The client starts its server on construction and registers it under an id,
 * through which another thread can cancel it. Much of the file concerns endings: closing,
 * cancelling, destroying and timing out must each remove the registration or end the process.
 */
#include "automation/process/AutomationTestSupport.h"

#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/automation/agent/AIAutomationStdioMCPClient.h>
#include <sonatra/automation/agent/MCPClientError.h>
#include <sonatra/automation/agent/MCPWire.h>
#include <sonatra/automation/process/BoundedOutputText.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/ChildProcess.h>
#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
#include <thread>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using base::Json;
using testing::StubMCPServer;

// The stub puts the id of the request it is answering in place of $ID, so one line can serve any
// request.
const std::string initializeAnswer = R"({"jsonrpc":"2.0","id":$ID,"result":{"instructions":"Use the tools."}})";
const std::string toolsAnswer = R"({"jsonrpc":"2.0","id":$ID,"result":{"tools":[{"name":"echo","description":"Echoes","inputSchema":{"type":"object","properties":{}}}]}})";

// The answers initialize() needs to succeed, plus those for tool calls. With the default empty
// list the server takes a call and never answers it, which the time limit test uses.
Json handshakeTable(Json calls = Json::array()) {
    return {{"initialize", {initializeAnswer}}, {"tools/list", {toolsAnswer}}, {"tools/call", std::move(calls)}};
}

// The server is running and registered when this returns. Tests that look up or cancel the process
// pass their own id; the others have no need of it.
std::unique_ptr<AIAutomationStdioMCPClient> start(const StubMCPServer& server, base::UUID id = base::UUID::random()) {
    platform::testing::ensureApplication();
    return std::make_unique<AIAutomationStdioMCPClient>(id, server.path(), server.arguments());
}

// The failure of a call: its description, or "decoding error".
std::string callFailure(AIAutomationStdioMCPClient& client) {
    // Only these two error types are turned into text. Any other exception passes on and fails the
    // test, so an unexpected type is not mistaken for an expected message.
    try {
        platform::testing::run(client.callTool("echo", {{"message", "hi"}}));
        return "no failure";
    } catch (const MCPClientError& error) {
        return error.what();
    } catch (const base::DecodingError&) {
        return "decoding error";
    }
}

// Gives null if nothing is registered. The lock is held for both the search and the copy, because
// other threads change the registry; the shared pointer returned stays usable after the entry is
// gone, so tests can watch the process end.
std::shared_ptr<platform::ChildProcess> registeredServer(const base::UUID& id) {
    std::scoped_lock guard(AIAutomationMCPProcessRegistry::lock());
    const auto found = AIAutomationMCPProcessRegistry::processes().find(id);
    return found == AIAutomationMCPProcessRegistry::processes().end() ? nullptr : found->second;
}

// Fixes the exact messages on the wire and their order. Requests are numbered from 1, while the
// two notifications have no id and use up no number, so the tool call is number 3.
TEST(AIAutomationStdioMCPClientIntegrationTest, SpeaksTheHandshakeCallAndTurnEndedMessages) {
    StubMCPServer server(handshakeTable({R"({"jsonrpc":"2.0","id":$ID,"result":{"content":[{"type":"text","text":"hi"}]}})"}));
    auto client = start(server);
    // One call covers three messages: the initialize request, the initialized notification and the
    // request for the tool list.
    const auto handshake = platform::testing::run(client->initialize());
    EXPECT_EQ(handshake.instructions, "Use the tools.");
    const auto result = platform::testing::run(client->callTool("echo", {{"message", "hi"}}));
    EXPECT_EQ(result, Json::parse(R"({"content":[{"type":"text","text":"hi"}]})"));
    platform::testing::run(client->notifyTurnEnded());
    // A notification has no answer: the server has it once it has logged it.
    ASSERT_TRUE(platform::testing::eventually([&] { return server.received().size() == 5; })) << ::testing::PrintToString(server.received());
    // Closing comes after the wait above, since ending the server sooner could keep it from
    // logging the notification.
    client->close();
    const std::vector<Json> expected = {
        Json::parse(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26","clientInfo":{"name":"Mirelune","version":"1.0"},"capabilities":{}}})"),
        Json::parse(R"({"jsonrpc":"2.0","method":"notifications/initialized","params":{}})"),
        Json::parse(R"({"jsonrpc":"2.0","id":2,"method":"tools/list","params":{}})"),
        Json::parse(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"echo","arguments":{"message":"hi"}}})"),
        Json::parse(R"({"jsonrpc":"2.0","method":"notifications/turn-ended","params":{"type":"agent-turn-complete"}})"),
    };
    EXPECT_EQ(server.received(), expected);
}

// The tool call is the client's third request, so its id is 3. Each row offers a candidate answer
// with another spelling of the id, followed by a correct one, and the result shows which of them
// was taken.
TEST(AIAutomationStdioMCPClientIntegrationTest, ResponseIdsMatchAsNumbersAndOtherLinesAreSkipped) {
    struct Case {
        std::string id;
        bool taken;
    };
    // Numbers are compared as integers with the fraction dropped, so 3.7 counts as 3. A string
    // counts if all of it reads as an integer, so "+3" matches and "3a", "" and "-" do not.
    const Case cases[] = {{"3", true},    {"3.0", true},    {"3.7", true},  {"\"3\"", true}, {"\"+3\"", true},
                          {"\"3a\"", false}, {"\"\"", false}, {"\"-\"", false}, {"null", false}, {"4", false}};
    for (const auto& c : cases) {
        // A notification and two blank lines come first and must be passed over without ending the
        // wait. If the candidate is refused, the last line still answers the call, so the row ends
        // without waiting for a time limit.
        StubMCPServer server(handshakeTable({R"({"jsonrpc":"2.0","method":"notifications/message","params":{}})", "", "",
                                             R"({"jsonrpc":"2.0","id":)" + c.id + R"(,"result":{"which":"candidate"}})",
                                             R"({"jsonrpc":"2.0","id":$ID,"result":{"which":"real"}})"}));
        auto client = start(server);
        platform::testing::run(client->initialize());
        const auto result = platform::testing::run(client->callTool("echo", Json::object()));
        EXPECT_EQ(result["which"], c.taken ? "candidate" : "real") << c.id;
        client->close();
    }
}

// Each row gives the text a person sees for one kind of bad answer. The handshake succeeds first,
// so the request that fails has id 3, as the quoted responses show.
TEST(AIAutomationStdioMCPClientIntegrationTest, FailuresCarryTheirTexts) {
    struct Case {
        std::string name;
        Json calls;
        std::string failure;
    };
    // A result must be an object: null and an array are refused and the response is quoted with
    // sorted keys. A line that is no JSON is a decoding error, while valid JSON that is no object
    // is quoted as it came. If the server exits, the message carries its standard error with
    // credentials replaced, or "No response received." if it wrote nothing.
    const Case cases[] = {
        {"error object", {R"({"jsonrpc":"2.0","id":$ID,"error":{"message":"bad","code":-32602}})"},
         "MCP server error: {\n  \"code\": -32602,\n  \"message\": \"bad\"\n}"},
        {"null result", {R"({"jsonrpc":"2.0","id":$ID,"result":null})"},
         "Invalid MCP response: {\n  \"id\": 3,\n  \"jsonrpc\": \"2.0\",\n  \"result\": null\n}"},
        {"array result", {R"({"id":$ID,"result":[1]})"}, "Invalid MCP response: {\n  \"id\": 3,\n  \"result\": [\n    1\n  ]\n}"},
        {"plain text", {"Starting up..."}, "decoding error"},
        {"array line", {"[1,2]"}, "Invalid MCP response: [1,2]"},
        {"exit after stderr", Json::array({Json{{"stderr", "Authorization: Bearer sk-test"}}, Json{{"exit", 1}}}),
         "MCP process exited: Authorization: Bearer [REDACTED]\n"},
        {"exit in silence", Json::array({Json{{"exit", 0}}}), "MCP process exited: No response received."},
    };
    for (const auto& c : cases) {
        StubMCPServer server(handshakeTable(c.calls));
        auto client = start(server);
        platform::testing::run(client->initialize());
        EXPECT_EQ(callFailure(*client), c.failure) << c.name;
        client->close();
    }
}

// The handshake tolerates gaps in the server's answers. Instructions that are no string become
// empty, and a tool without a name is left out while the others are kept.
TEST(AIAutomationStdioMCPClientIntegrationTest, ToolListIsReadForNameDescriptionAndSchema) {
    StubMCPServer server({{"initialize", {R"({"id":$ID,"result":{"instructions":42}})"}},
                          {"tools/list",
                           {R"({"id":$ID,"result":{"tools":[{"description":"nameless"},{"name":"a","title":"A title"},{"name":"b","description":"B","title":"x","inputSchema":{"z":1,"a":true}}]}})"}}});
    auto client = start(server);
    const auto handshake = platform::testing::run(client->initialize());
    // For tool "a" the title stands in for the missing description and the schema defaults to
    // "{}". Tool "b" has both texts, and the description wins. Its schema is kept as indented text
    // with sorted keys.
    EXPECT_EQ(handshake, (MCPServerHandshake{"", {{"a", "A title", "{}"}, {"b", "B", "{\n  \"a\": true,\n  \"z\": 1\n}"}}}));
    // An entry that is no object is treated more strictly than a nameless one: the 3 empties the
    // whole list, including the valid tool "a".
    EXPECT_EQ(MCPWire::toolDescriptors(Json::parse(R"({"tools":[{"name":"a"},3]})")), std::vector<MCPToolDescriptor>{});
    client->close();
}

// close() returns without waiting for the exit. It removes the registration at once, while the
// process may live on until the grace period has passed and it is killed.
TEST(AIAutomationStdioMCPClientIntegrationTest, CloseIsIdempotentAndEndsAServerThatIgnoresTerm) {
    StubMCPServer server({{"ignoreTerm", true}, {"startup", Json::array({Json{{"stderr", "server ready"}}})}});
    const auto id = base::UUID::random();
    auto client = start(server, id);
    // Waits for the server's own line, so that it is known to be running before it is closed and
    // the failure text below has something to quote.
    ASSERT_TRUE(platform::testing::eventually([&] { return client->stderrText() == "server ready\n"; }));
    // Kept from before the close, since the registry can no longer give the process afterwards.
    const auto process = registeredServer(id);
    ASSERT_TRUE(process);
    // Taken before the first close, so the measured time covers the whole grace period.
    const auto closed = std::chrono::steady_clock::now();
    client->close();
    client->close();
    EXPECT_FALSE(registeredServer(id));
    // A call on a closed client fails at once with the same text as a server that exited by
    // itself.
    EXPECT_EQ(callFailure(*client), "MCP process exited: server ready\n");
    platform::testing::run(client->closeAndWaitForExit());
    // A lower bound only: the server ignores the polite signal, so an earlier end would mean that
    // it was killed without being given time to finish.
    EXPECT_GE(std::chrono::steady_clock::now() - closed, 800ms) << "killed before the grace ended";
    EXPECT_FALSE(process->isRunning());
}

TEST(AIAutomationStdioMCPClientIntegrationTest, WaitingForTheExitGivesAllOfTheServersStandardError) {
    // The server writes after its last answer and goes on until it is killed.
    StubMCPServer server({{"ignoreTerm", true},
                          {"initialize", {initializeAnswer}},
                          {"tools/list", {toolsAnswer, Json{{"sleep", 0.3}}, Json{{"stderr", "last words"}}}}});
    // The 0.3 seconds put "last words" after the answer that completes the handshake, so reading
    // standard error right after initialize() could miss them. Waiting for the exit collects them.
    auto client = start(server);
    platform::testing::run(client->initialize());
    platform::testing::run(client->closeAndWaitForExit());
    EXPECT_EQ(client->stderrText(), "last words\n");
}

// The answer is one byte over the limit, 67,108,865 bytes. The limit keeps a server that never
// ends its line from filling the memory.
TEST(AIAutomationStdioMCPClientIntegrationTest, ALineLongerThan64MiBIsRefused) {
    StubMCPServer server(Json{{"initialize", {Json{{"longLine", 64 * 1024 * 1024 + 1}}}}});
    auto client = start(server);
    try {
        platform::testing::run(client->initialize());
        ADD_FAILURE() << "no failure";
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error.kind(), MCPClientError::Kind::invalidResponse);
        EXPECT_EQ(error.text(), "MCP response line is longer than 64 MiB.");
    }
    client->close();
}

// Standard error is kept only in part: the beginning and the end, up to keptBytes each, with a
// marker between them that counts the bytes left out.
TEST(AIAutomationStdioMCPClientIntegrationTest, KeepsTheHeadAndTheTailOfALargeStandardError) {
    constexpr std::size_t written = 8 * 1024 * 1024;
    StubMCPServer server({{"startup", Json::array({Json{{"stderr", "first"}}, Json{{"stderrBytes", written}}, Json{{"stderr", "last"}}})},
                          {"initialize", {initializeAnswer}},
                          {"tools/list", {toolsAnswer}}});
    auto client = start(server);
    platform::testing::run(client->initialize());
    // All output has to be in before the sizes are compared, hence the wait for the exit.
    platform::testing::run(client->closeAndWaitForExit());
    const std::string text = client->stderrText();
    constexpr std::size_t kept = BoundedOutputText::keptBytes;
    // The two short lines count with their line breaks, 6 and 5 bytes, so the server writes
    // 8,388,619 bytes in all, and what is missing is that number less the two kept parts.
    const std::size_t leftOut = std::string("first\n").size() + written + std::string("last\n").size() - 2 * kept;
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text.
    EXPECT_EQ(text.rfind("first\neee", 0), 0u);
    EXPECT_TRUE(text.ends_with("eeelast\n"));
    EXPECT_NE(text.find("\n[... " + std::to_string(leftOut) + " bytes left out ...]\n"), std::string::npos);
    // The extra 64 bytes leave room for the marker, which comes on top of the two kept parts.
    EXPECT_LE(text.size(), 2 * kept + 64);
}

// A server that never answers, or answers only with other ids, is ended once the exchange's limit
// has passed, and the person is told why the run failed.
TEST(AIAutomationStdioMCPClientIntegrationTest, AnExchangeUnansweredWithinItsLimitEndsTheServer) {
    // Valid JSON-RPC, but for a request the client never sent. It must neither be taken as the
    // answer nor restart the time limit.
    const Json wrongID = R"({"jsonrpc":"2.0","id":99,"result":{}})";
    const std::string handshakeFailure = "The tool server did not answer.";
    // Inside this test the name hides the helper function callFailure.
    const std::string callFailure = "The tool server did not answer the call of the tool \"echo\" within 120 seconds.";
    struct Case {
        const char* name;
        Json table;
        bool callsATool;  // after a handshake that is answered
        // Counts every message the server gets, the notification included: 1 for initialize alone,
        // 3 once the tool list is requested, 4 with the tool call.
        std::size_t requestsBeforeTheWait;
        platform::Duration limit;
        std::string failure;
    };
    const Case cases[] = {
        {"initialize answered with another id", {{"initialize", {wrongID}}}, false, 1, AIAutomationStdioMCPClient::handshakeTimeLimit,
         handshakeFailure},
        {"tools/list never answered", {{"initialize", {initializeAnswer}}}, false, 3, AIAutomationStdioMCPClient::handshakeTimeLimit,
         handshakeFailure},
        {"tools/call never answered", handshakeTable(), true, 4, AIAutomationStdioMCPClient::toolCallTimeLimit, callFailure},
        {"tools/call answered with another id", handshakeTable(Json::array({wrongID})), true, 4, AIAutomationStdioMCPClient::toolCallTimeLimit,
         callFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Time moves only when the test advances it, so limits of minutes pass at once. It is
        // installed before the client is made, so that the client's timers run on it.
        platform::testing::ManualScheduler scheduler;
        platform::testing::ScopedSharedScheduler installed(scheduler);
        StubMCPServer server(c.table);
        auto client = start(server);
        if (c.callsATool) platform::testing::run(client->initialize());
        std::exception_ptr failure;
        bool ended = false;
        // Starts the exchange without blocking, so the test can move the clock while it waits. The
        // lambda captures nothing and takes references as parameters: captures would be gone with
        // the temporary lambda at the first suspension, whereas the variables referred to live
        // until the end of the loop's round.
        [](AIAutomationStdioMCPClient& mcp, bool callsATool, std::exception_ptr& thrown, bool& done) -> QCoro::Task<void> {
            try {
                if (callsATool) {
                    auto calling = mcp.callTool("echo", {{"message", "hi"}});
                    co_await std::move(calling);
                } else {
                    co_await mcp.initialize();
                }
            } catch (...) {
                // Kept for later, since nobody awaits this task and the exception would otherwise
                // be lost.
                thrown = std::current_exception();
            }
            done = true;
        }(*client, c.callsATool, failure, ended);
        // The clock must not move before the last request has reached the server, or the limit
        // being tested might not have started yet.
        ASSERT_TRUE(platform::testing::eventually([&] { return server.received().size() == c.requestsBeforeTheWait; }));
        // One unit short of the limit the exchange must still be waiting; the single unit added
        // below must end it. Together they pin the limit exactly.
        scheduler.advance(c.limit - platform::Duration(1));
        platform::testing::processEvents();
        EXPECT_FALSE(ended) << "ended before its limit";
        scheduler.advance(platform::Duration(1));
        ASSERT_TRUE(platform::testing::eventually([&] { return ended; }, platform::testing::processEvents));
        try {
            if (failure) std::rethrow_exception(failure);
            ADD_FAILURE() << "no failure";
        } catch (const MCPClientError& error) {
            EXPECT_EQ(error.kind(), MCPClientError::Kind::timedOut);
            EXPECT_EQ(error.what(), c.failure);
        }
        // Checked before close(), so it is the timeout itself that ended the server and not the
        // cleanup of the test.
        EXPECT_TRUE(platform::testing::eventually([&] { return server.endings() == std::vector<std::string>{"terminated"}; }));
        client->close();
    }
}

// Destroying the client without close() must do the same work. The server ignores the polite
// signal, so it has to be killed, and the process is held here because the client that owned it is
// gone.
TEST(AIAutomationStdioMCPClientIntegrationTest, DestroyingAnOpenClientEndsItsServer) {
    StubMCPServer server(Json{{"ignoreTerm", true}});
    const auto id = base::UUID::random();
    auto client = start(server, id);
    const auto process = registeredServer(id);
    ASSERT_TRUE(process);
    client.reset();
    EXPECT_FALSE(registeredServer(id));
    EXPECT_TRUE(platform::testing::eventually([&] { return !process->isRunning(); }));
}

// What a tool server started outside its process group and session ends with the server, however
// the client lets go of it.
TEST(AIAutomationStdioMCPClientIntegrationTest, WhatTheServerStartedEndsWithIt) {
    // One way of letting go of a server. Each function is given both the client and the id and
    // uses the one it needs.
    struct Road {
        const char* name;
        std::function<void(std::unique_ptr<AIAutomationStdioMCPClient>&, const base::UUID&)> end;
    };
    const Road roads[] = {
        {"closed", [](std::unique_ptr<AIAutomationStdioMCPClient>& client, const base::UUID&) { client->close(); }},
        {"cancelled", [](std::unique_ptr<AIAutomationStdioMCPClient>&, const base::UUID& id) { cancelAutomationProcesses(id); }},
        {"destroyed", [](std::unique_ptr<AIAutomationStdioMCPClient>& client, const base::UUID&) { client.reset(); }},
    };
    platform::testing::ensureApplication();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const platform::testing::TemporaryDirectory folder;
        const platform::testing::EscapingProcesses escaping(folder.path());
        // The script starts the escaping processes in the background and then becomes `cat`, which
        // stays alive for as long as its input is open. The server therefore does not end by
        // itself before the chosen way ends it.
        testing::writeScript(folder / "server", "(" + escaping.command() + ") &\nexec cat > /dev/null");
        const auto id = base::UUID::random();
        auto client = std::make_unique<AIAutomationStdioMCPClient>(id, (folder / "server").string(), std::vector<std::string>{});
        // Without this wait the server could be ended before it had started anything, and the
        // check for survivors would prove nothing.
        ASSERT_TRUE(platform::testing::eventually([&] { return !escaping.pids().empty(); }));
        // Noted before the end, so the check afterwards asks about exactly the processes that were
        // running.
        const std::vector<int> pids = escaping.pids();
        road.end(client, id);
        EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the server's end";
        EXPECT_FALSE(escaping.acted());
    }
}

// A program that cannot be started is reported by the constructor itself, and the id must not stay
// in the registry, where a later cancel would find an entry without a server.
TEST(AIAutomationStdioMCPClientIntegrationTest, LaunchFailureThrowsAndRegistersNothing) {
    platform::testing::ensureApplication();
    const auto id = base::UUID::random();
    EXPECT_THROW(AIAutomationStdioMCPClient(id, "/no/such/server", {"mcp"}), base::Error);
    EXPECT_FALSE(registeredServer(id));
}

// Cancelling by id from another thread must wake a call that is blocked on its answer. The main
// thread sits in the call, so the cancel has to come from elsewhere.
TEST(AIAutomationStdioMCPClientConcurrencyTest, CancelByIdUnblocksARequestTheServerNeverAnswers) {
    StubMCPServer server({{"ignoreTerm", true}, {"initialize", {initializeAnswer}}, {"tools/list", {toolsAnswer}}});
    const auto id = base::UUID::random();
    auto client = start(server, id);
    platform::testing::run(client->initialize());
    std::thread canceller([id] {
        // Cancelling before the call is sent would test a different path, so the thread first
        // waits until the client is awaiting an answer.
        EXPECT_TRUE(platform::testing::eventually([&] { return testing::awaitsServerAnswer(id); })) << "the call is sent";
        cancelAutomationProcesses(base::UUID::random());  // unknown: nothing happens
        cancelAutomationProcesses(id);
    });
    const auto started = std::chrono::steady_clock::now();
    // Only the beginning is compared; what follows depends on the server's standard error. The
    // wording also tells a cancel from the time limit, which has a message of its own.
    EXPECT_EQ(callFailure(*client).rfind("MCP process exited: ", 0), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);  // SIGKILL after the grace; the server never ends by itself
    canceller.join();
    EXPECT_FALSE(registeredServer(id));
    client->close();
}

// Both sides try to end the same server at the same moment. Whichever comes first, the
// registration must be gone and the process must end.
TEST(AIAutomationStdioMCPClientConcurrencyTest, CloseRacesACancel) {
    StubMCPServer server({{"initialize", {initializeAnswer}}, {"tools/list", {toolsAnswer}}});
    const auto id = base::UUID::random();
    auto client = start(server, id);
    // Fetched before the race starts, because either side may remove the entry.
    const auto process = registeredServer(id);
    std::thread canceller([id] { cancelAutomationProcesses(id); });
    client->close();
    canceller.join();
    EXPECT_FALSE(registeredServer(id));
    EXPECT_TRUE(platform::testing::eventually([&] { return !process->isRunning(); }));
}

// Reads run against a writer that appends "ab" 2000 times, 4000 bytes in all. An append must
// become visible as a whole.
TEST(ThreadSafeTextBufferConcurrencyTest, AppendsWhileBeingRead) {
    ThreadSafeTextBuffer buffer;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) buffer.append("ab");
    });
    std::size_t last = 0;
    while (last < 4000) {
        const auto bytes = buffer.bytes();
        // The text may only grow from one read to the next, and an odd size would mean that half
        // an append was seen.
        ASSERT_GE(bytes.size(), last);
        ASSERT_EQ(bytes.size() % 2, 0u);
        last = bytes.size();
    }
    writer.join();
}

}  // namespace
}  // namespace sonatra
