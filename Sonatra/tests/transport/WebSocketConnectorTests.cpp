#include <sonatra/transport/TransportError.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>
#include <sonatra/testing/FakeWebSocketServer.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::FakeWebSocketServer;

std::string text(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

URLRequest requestFor(const base::URL& url, std::string key = "sk-right") {
    URLRequest request{url};
    request.setValue("Bearer " + key, "Authorization");
    request.setValue("realtime=v1", "OpenAI-Beta");
    return request;
}

class WebSocketConnectorIntegrationTest : public ::testing::Test {
protected:
    URLSessionSonatraWebSocketConnector connector{FakeWebSocketServer::clientConfiguration()};
};

TEST_F(WebSocketConnectorIntegrationTest, CarriesTheHeadersAndBothKindsOfMessage) {
    FakeWebSocketServer server;
    server.setMessageHandler([](testing::FakeWebSocketPeer& peer, const testing::WebSocketMessage& message) {
        if (message.isText) peer.sendBinary(message.data);
        else peer.sendText(message.text());
    });
    auto connection = run(connector.connect(requestFor(server.url("/v1/realtime?intent=transcription&x=a%20b"))));
    // Sent before the handshake has finished: it waits for it.
    run(connection->send(std::string("{\"type\":\"hello\"}")));
    run(connection->send(base::Bytes{0x41, 0x00, 0x42}));
    EXPECT_EQ(text(run(connection->receive())), "{\"type\":\"hello\"}");
    EXPECT_EQ(run(connection->receive()), (base::Bytes{0x41, 0x00, 0x42}));

    const auto& upgrade = server.upgrades().at(0);
    EXPECT_EQ(upgrade.path, "/v1/realtime");
    EXPECT_EQ(upgrade.queryItems, (std::vector<std::pair<std::string, std::string>>{{"intent", "transcription"}, {"x", "a b"}}));
    EXPECT_EQ(upgrade.header("Authorization"), "Bearer sk-right");
    EXPECT_EQ(upgrade.header("OpenAI-Beta"), "realtime=v1");
    const auto& messages = server.peer().messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].isText);
    EXPECT_FALSE(messages[1].isText);

    connection->cancel();
    ASSERT_TRUE(FakeWebSocketServer::waitUntil([&] { return server.peer().isClosed(); }));
    EXPECT_EQ(server.peer().closeCodeReceived(), 1001);
    EXPECT_THROW(run(connection->send(std::string("late"))), base::CancellationError);
}

TEST_F(WebSocketConnectorIntegrationTest, AFailedOpeningShowsAtTheFirstSendOrReceive) {
    struct Case {
        const char* name;
        FakeWebSocketServer::Certificate certificate;
        std::string key;
    };
    const Case cases[] = {
        {"rejected key", FakeWebSocketServer::Certificate::signedByTestCA, "sk-wrong"},
        {"certificate the test CA did not sign", FakeWebSocketServer::Certificate::selfSigned, "sk-right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebSocketServer server(c.certificate);
        server.setUpgradeCheck([](const testing::WebSocketUpgrade& upgrade) -> std::optional<int> {
            if (upgrade.header("Authorization") != "Bearer sk-right") return 401;
            return std::nullopt;
        });
        auto connection = run(connector.connect(requestFor(server.url("/listen"), c.key)));
        EXPECT_THROW(run(connection->send(base::Bytes{1, 2})), TransportError);
        EXPECT_THROW(run(connection->receive()), TransportError);
        EXPECT_EQ(server.peerCount(), 0u);
    }
}

TEST_F(WebSocketConnectorIntegrationTest, AHandshakeThatNeverFinishesTimesOutWithTheRequest) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler installed(scheduler);
    QTcpServer silent;  // accepts and never answers, not even the TLS hello
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto connection = run(connector.connect(requestFor(*base::URL::parse("wss://127.0.0.1:" + std::to_string(silent.serverPort())))));
    platform::testing::processEvents();
    scheduler.advance(std::chrono::seconds(60));
    try {
        run(connection->send(std::string("x")));
        ADD_FAILURE() << "the send went out";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::timedOut);
    }
}

// What receive() gives until it throws: each message's size, then the error's text.
std::vector<std::string> receivedUntilFailure(SonatraWebSocketConnection& connection) {
    std::vector<std::string> received;
    for (;;) {
        try {
            received.push_back(std::to_string(run(connection.receive()).size()));
        } catch (const TransportError& error) {
            received.push_back(error.what());
            return received;
        }
    }
}

TEST_F(WebSocketConnectorIntegrationTest, AMessageOrFrameOverItsLimitClosesWithMessageTooBig) {
    constexpr std::uint64_t message = URLSessionSonatraWebSocketConnector::maximumMessageSize;
    constexpr std::uint64_t frame = URLSessionSonatraWebSocketConnector::maximumFrameSize;
    struct Case {
        const char* name;
        std::uint64_t frameSize;
        std::uint64_t messageSize;
        bool refused;
    };
    const Case cases[] = {
        {"a message at its limit in frames at theirs", frame, message, false},
        {"a frame over its limit", frame + 1, frame + 1, true},
        {"a message over its limit in frames within theirs", 1024 * 1024, message + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebSocketServer server;
        server.setConnectionHandler([&c](testing::FakeWebSocketPeer& peer) {
            peer.sendText("{}");
            peer.setOutgoingFrameSize(c.frameSize);
            peer.sendBinary(base::Bytes(c.messageSize, 0x78));
            peer.sendText("{}");
            if (!c.refused) peer.close(1000);
        });
        auto connection = run(connector.connect(requestFor(server.url("/listen"))));
        const std::vector<std::string> expected =
            c.refused ? std::vector<std::string>{"2", "The websocket closed because a message was too big (code 1009)."}
                      : std::vector<std::string>{"2", std::to_string(c.messageSize), "2", "The websocket closed (code 1000)."};
        EXPECT_EQ(receivedUntilFailure(*connection), expected);
        ASSERT_TRUE(FakeWebSocketServer::waitUntil([&] { return server.peer().isClosed(); }));
        EXPECT_EQ(server.peer().closeCodeReceived(), c.refused ? std::optional(1009) : std::nullopt);
    }
}

TEST_F(WebSocketConnectorIntegrationTest, UnreadMessagesPastTheInboxBoundCloseTheConnectionAndAreDropped) {
    constexpr std::size_t bytes = URLSessionSonatraWebSocketConnector::maximumUnreadBytes;
    constexpr std::size_t largest = URLSessionSonatraWebSocketConnector::maximumMessageSize;
    constexpr std::size_t count = URLSessionSonatraWebSocketConnector::maximumUnreadMessages;
    struct Case {
        const char* name;
        std::size_t messages;
        std::size_t messageSize;
        bool overflows;
    };
    const Case cases[] = {
        {"bytes at the bound", bytes / largest, largest, false},
        {"bytes past the bound", bytes / largest + 1, largest, true},
        {"messages at the bound", count, 1, false},
        {"messages past the bound", count + 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebSocketServer server;
        server.setConnectionHandler([&c](testing::FakeWebSocketPeer& peer) {
            for (std::size_t i = 0; i < c.messages; ++i) peer.sendBinary(base::Bytes(c.messageSize, 0x78));
            if (!c.overflows) peer.close(1000);
        });
        auto connection = run(connector.connect(requestFor(server.url("/listen"))));
        // Nothing is read until the connection has closed, by the server after its last message
        // or by the client at the one past the bound.
        ASSERT_TRUE(FakeWebSocketServer::waitUntil([&] { return server.peerCount() == 1 && server.peer().isClosed(); }));
        const auto received = receivedUntilFailure(*connection);
        if (c.overflows) {
            EXPECT_EQ(server.peer().closeCodeReceived(), 1008);
            EXPECT_EQ(received, std::vector<std::string>{"The websocket closed because the service sent more than was read (over 64 MiB or "
                                                         "16384 messages unread)."});
        } else {
            EXPECT_EQ(server.peer().closeCodeReceived(), std::nullopt);
            ASSERT_EQ(received.size(), c.messages + 1);
            EXPECT_EQ(received.front(), std::to_string(c.messageSize));
            EXPECT_EQ(received.back(), "The websocket closed (code 1000).");
        }
    }
}

}  // namespace
}  // namespace sonatra
