#include <sonatra/transport/TransportError.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>
#include <sonatra/testing/FakeWebSocketServer.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sonatra
