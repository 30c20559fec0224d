#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <sonatra/transport/TransportError.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QTcpServer>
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
    EXPECT_TRUE(platform::testing::eventually([&] { return server.closedConnectionCount() == 1; }, platform::testing::processEvents));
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

// The failure of a fetch, as its text; the fetch must fail with a transport error.
std::string transportFailureText(const URLRequest& request) {
    try {
        fetch(request);
        return "no failure";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::failed);
        return error.message();
    }
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, ARequestWithCredentialsFollowsOnlyRedirectsToItsOwnOrigin) {
    const std::vector<HTTPHeader> credentials[] = {
        {{"Authorization", "Bearer sk-secret"}}, {{"Authorization", "Token dg-secret"}}, {{"Authorization", "bare-secret"}},
        {{"xi-api-key", "xi-secret"}},          {{"x-api-key", "ant-secret"}},        {{"API-Key", "az-secret"}},
    };
    FakeHttpServer origin, elsewhere;
    const std::string host = "127.0.0.1:" + std::to_string(elsewhere.port());
    for (const int status : {301, 302, 307, 308}) {
        for (const std::string method : {"GET", "POST"}) {
            for (const auto& headers : credentials) {
                SCOPED_TRACE(std::to_string(status) + " " + method + " " + headers[0].name);
                URLRequest request{origin.url("/v1/models"), method, headers};
                if (method == "POST") request.body = base::Bytes{'{', '}'};
                // Closed after it, so that the refused hop leaves no connection behind for the next case.
                auto away = FakeHttpReply::redirect(status, elsewhere.url("/steal").absoluteString());
                away.headers.push_back({"Connection", "close"});
                origin.enqueue(away);
                const std::string failure = transportFailureText(request);
                EXPECT_NE(failure.find(host), std::string::npos) << failure;
                EXPECT_TRUE(elsewhere.requests().empty());

                // The same origin is followed, key and all.
                const std::size_t before = origin.requests().size();
                origin.enqueue(FakeHttpReply::redirect(status, origin.url("/moved").absoluteString()));
                origin.enqueue(FakeHttpReply::text(200, "here"));
                const HTTPResult result = fetch(request);
                EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "here");
                ASSERT_EQ(origin.requests().size(), before + 2);
                EXPECT_EQ(origin.requests().back().path(), "/moved");
                EXPECT_EQ(origin.requests().back().header(headers[0].name), headers[0].value);
            }
        }
    }
    // Without credentials, another origin is followed as before.
    elsewhere.enqueue(FakeHttpReply::text(200, "public"));
    auto away = FakeHttpReply::redirect(302, elsewhere.url("/file").absoluteString());
    away.headers.push_back({"Connection", "close"});
    origin.enqueue(away);
    const HTTPResult result = fetch({origin.url("/file")});
    EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "public");
}

TEST(URLSessionSonatraHTTPClientIntegrationTest, AReplyCutOffAfterItsStatusIsAnIncompleteTransfer) {
    // Qt may drop the status of an error answer whose body breaks; either way it is no answer.
    const std::pair<int, std::optional<std::string>> cases[] = {{200, "The transfer ended after 9 of 31 bytes."}, {401, std::nullopt}};
    for (const auto& [status, text] : cases) {
        SCOPED_TRACE(status);
        FakeHttpServer server;
        auto reply = FakeHttpReply::json(status, R"({"text":"the whole transcript"})");
        reply.heldAfter = 9;
        server.setHandler([&server, reply](const testing::RecordedRequest&) {
            QTimer::singleShot(0, [&server] {
                server.sendHeld(0);  // flushes what the head carries
                server.breakHeld();
            });
            return reply;
        });
        const std::string failure = transportFailureText({server.url("/v1/audio/transcriptions"), "POST", {}, base::Bytes{'x'}});
        EXPECT_NE(failure, "no failure");
        if (text) {
            EXPECT_EQ(failure, *text);
        }
    }
    // A body without a length ends where the server closes, and is whole.
    FakeHttpServer server;
    auto open = FakeHttpReply::text(200, "all of it");
    open.withoutLength = true;
    server.enqueue(open);
    const HTTPResult result = fetch({server.url("/")});
    EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "all of it");
}

}  // namespace
}  // namespace sonatra
