#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <sonatra/transport/TransportError.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatra {
namespace {

using testing::FakeHttpReply;
using testing::FakeHttpServer;

HTTPResult fetch(const URLRequest& request, base::CancellationToken token = {}) {
    URLSessionSonatraHTTPClient client;
    return platform::testing::run(client.data(request, token));
}

// Spins the event loop until `done` holds, for at most a few seconds of real time.
bool eventually(const std::function<bool()>& done) {
    for (int round = 0; round < 500 && !done(); ++round) {
        platform::testing::processEvents();
        QThread::msleep(10);
    }
    return done();
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, SendsTheRequestAndReturnsStatusHeadersAndBody) {
    FakeHttpServer server;
    server.enqueue({201, {{"Content-Type", "application/json"}, {"X-Trace", "abc"}}, {'{', '}'}});
    URLRequest request{server.url("/v1/chat/completions?x=1"), "POST"};
    request.setValue("application/json", "Content-Type");
    request.setValue("one", "X-Custom");
    request.setValue("two", "x-custom");  // replaces the first, whatever the letter case
    request.body = base::Bytes{'h', 'i'};

    const HTTPResult result = fetch(request);

    EXPECT_EQ(result.response.statusCode, 201);
    EXPECT_EQ(result.response.value("x-trace"), "abc");
    EXPECT_EQ(result.response.expectedContentLength, 2);
    EXPECT_EQ(result.body, (base::Bytes{'{', '}'}));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/v1/chat/completions?x=1");
    EXPECT_EQ(seen.header("X-Custom"), "two");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.bodyText(), "hi");
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AnErrorStatusIsAResponseNotAFailure) {
    FakeHttpServer server;
    server.enqueue(FakeHttpReply::text(404, "Not Found"));
    const HTTPResult result = fetch({server.url("/models")});
    EXPECT_EQ(result.response.statusCode, 404);
    EXPECT_FALSE(result.response.isSuccess());
    EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "Not Found");
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AClosedPortIsATransportFailure) {
    std::uint16_t port = 0;
    {
        platform::testing::ensureApplication();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    try {
        fetch({*base::URL::parse("http://127.0.0.1:" + std::to_string(port) + "/")});
        FAIL() << "no failure";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::failed);
        EXPECT_FALSE(error.message().empty());
    }
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, CancellingAStalledReplyAbortsTheConnection) {
    FakeHttpServer server;
    base::CancellationToken token;
    server.setHandler([token](const testing::RecordedRequest&) {
        QTimer::singleShot(0, [token] { token.cancel(); });
        return FakeHttpReply::stalled();
    });
    EXPECT_THROW(fetch({server.url("/slow")}, token), base::CancellationError);
    EXPECT_TRUE(eventually([&] { return server.closedConnectionCount() == 1; }));
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AStallPastTheTimeOutIsATimeOutNotACancellation) {
    FakeHttpServer server;
    server.enqueue(FakeHttpReply::stalled());
    URLRequest request{server.url("/slow")};
    request.timeoutInterval = platform::Duration(0.2);
    try {
        fetch(request);
        FAIL() << "no failure";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::timedOut);
    }
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AnAlreadyCancelledTokenSendsNothing) {
    FakeHttpServer server;
    base::CancellationToken token;
    token.cancel();
    EXPECT_THROW(fetch({server.url("/")}, token), base::CancellationError);
    EXPECT_TRUE(server.requests().empty());
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AFileURLGivesAResponseWithoutStatus) {
    platform::testing::TemporaryDirectory folder;
    std::ofstream(folder / "models.json") << "[\"a\"]";
    const HTTPResult result = fetch({base::URL::fileURL(folder / "models.json")});
    EXPECT_FALSE(result.response.isHTTP());
    EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "[\"a\"]");
}

}  // namespace
}  // namespace sonatra
