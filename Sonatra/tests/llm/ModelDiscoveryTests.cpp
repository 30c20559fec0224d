/*
 * Covers reading a provider's model list, from the raw reply body up to full requests against a
 * fake provider. The client has two entry points over the same exchange: one throws on failure,
 * the other returns a trace that holds the error text, the models and both sides of the exchange.
 * Most client tests check that trace, above all that secrets are masked in it while the service
 * still receives the real values. Replies are queued first, one for each call that should get one.
 */
#include <sonatra/llm/AIModelDiscoveryParser.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/llm/URLSessionAIModelDiscoveryClient.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include "runtime/ProviderTestSupport.h"

#include <platform/testing/Testing.h>

#include <base/Text.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using testing::bytes;

// Keeps order and duplicates, so comparing its result also checks the parser's sorting.
std::vector<std::string> ids(const std::vector<keelbase::AIModelReference>& models) {
    std::vector<std::string> result;
    for (const auto& model : models) result.push_back(model.id);
    return result;
}

// An entry is named by "id", or by "name" when "id" is missing or not a string:
// {"id":5,"name":"d"} gives "d", and {} is skipped. Blank names are dropped, but " padded " keeps
// its spaces, and duplicates stay. A "data" that is not a list gives way to "models". "Zeta" comes
// before "alpha" here because 'Z' is 0x5A and 'a' is 0x61.
TEST(AIModelDiscoveryParserTest, ReadsTheCommonShapes) {
    struct Case {
        std::string body;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {R"({"data":[{"id":"b"},{"id":"a"},{"name":"c"},{"id":5,"name":"d"},{}]})", {"a", "b", "c", "d"}},
        {R"({"models":[{"name":"m2"},{"name":"m1"}]})", {"m1", "m2"}},
        {R"(["Zeta","alpha"," "])", {"Zeta", "alpha"}},
        {"[]", {}},
        {R"([{"id":"x"},{"id":"x"}])", {"x", "x"}},
        {R"({"data":"none","models":[{"id":"x"}]})", {"x"}},
        {R"({"data":[{"id":" padded "}]})", {" padded "}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(AIModelDiscoveryParser::parse(bytes(c.body), "p", false)), c.ids) << c.body;

    // A plain string fills both leading fields of the reference; the provider id and the
    // structured output flag are copied from the arguments.
    const auto models = AIModelDiscoveryParser::parse(bytes(R"(["m"])"), "cfg", true);
    EXPECT_EQ(models, (std::vector<keelbase::AIModelReference>{{"m", "m", "cfg", true, std::nullopt}}));
}

// A list must be all strings or all objects; a mixed one is refused as a whole instead of being
// read in part. An empty list is a valid answer, but an object with no list is not. A bare JSON
// string fails earlier, as a decoding error.
TEST(AIModelDiscoveryParserTest, RefusesUnknownShapes) {
    for (const std::string body : {R"({"object":"list"})", R"([1,2])", R"(["a",{"id":"b"}])"})
        EXPECT_THROW(AIModelDiscoveryParser::parse(bytes(body), "p", false), SonatraProviderError) << body;
    EXPECT_THROW(AIModelDiscoveryParser::parse(bytes("\"text\""), "p", false), base::DecodingError);
}

class ModelDiscoveryIntegrationTest : public ::testing::Test {
protected:
    // The collation locale is set through a free function and outlives the fixture, so the
    // destructor resets it; otherwise later tests in the same process would inherit "en".
    ModelDiscoveryIntegrationTest() { base::setCollationLocale("en"); }
    ~ModelDiscoveryIntegrationTest() override { base::setCollationLocale(""); }

    testing::FakeLanguageModelProvider fake;
    URLSessionSonatraHTTPClient session;
    InMemorySonatraCredentialStore store{std::map<std::string, std::string>{
        {"provider.cfg.api-key", "sk-fake-key-0123456789"}, {"provider.cfg.custom-header.team", "team-secret-value"}}};
    // Built from the session and the store, so it must stay declared after them: members are
    // initialised in declaration order.
    URLSessionAIModelDiscoveryClient client{session, store};
};

TEST_F(ModelDiscoveryIntegrationTest, ListsTheModelsSorted) {
    const auto models = platform::testing::run(client.discoverModels(testing::builtInProvider("openai"), testing::configurationAt(fake)));
    EXPECT_EQ(ids(models), (std::vector<std::string>{"model-a", "model-b"}));
    EXPECT_EQ(models[0].providerID, "openai");
    EXPECT_TRUE(models[0].supportsStructuredOutput);
}

TEST_F(ModelDiscoveryIntegrationTest, ANotFoundReplyThroughBothEntryPoints) {
    // Two replies are queued because the test makes two calls, one through each entry point.
    fake.server().enqueue(testing::FakeHttpReply::text(404, "Not Found"));
    fake.server().enqueue(testing::FakeHttpReply::text(404, "Not Found"));
    const auto provider = testing::builtInProvider("openai");
    const auto configuration = testing::configurationAt(fake);
    try {
        platform::testing::run(client.discoverModels(provider, configuration));
        ADD_FAILURE() << "no failure";
    } catch (const SonatraProviderError& error) {
        EXPECT_EQ(error, SonatraProviderError::unsupportedProvider("Not Found"));
    }
    // The same failure does not throw here: it arrives as the error message beside an empty model
    // list, and the reply body is kept.
    const auto trace = platform::testing::run(client.discoverModelsWithDebugTrace(provider, configuration));
    EXPECT_TRUE(trace.models.empty());
    EXPECT_EQ(trace.errorMessage, "Not Found");
    EXPECT_EQ(trace.exchange.responseBody, "Not Found");
}

TEST_F(ModelDiscoveryIntegrationTest, TheTraceMasksEverySecret) {
    auto configuration = testing::configurationAt(fake);
    // The first header takes its value from the credential store by key, and its name is trimmed
    // before sending. The second carries a literal value and is not secret, so it stays readable
    // in the trace.
    configuration.customHeaders = {
        {"team", " X-Team-Secret ", "provider.cfg.custom-header.team", std::nullopt, true},
        {"plain", "accept", std::nullopt, "application/json", false},
    };
    const auto trace = platform::testing::run(client.discoverModelsWithDebugTrace(testing::builtInProvider("openrouter"), configuration));
    // Header lines are sorted without regard to case: "accept" precedes "Authorization" because
    // 'c' comes before 'u', whereas byte order would put the capital first. A masked header keeps
    // its name.
    const std::string expectedRequest = "GET " + fake.baseURL().absoluteString() +
                                        "/models\n"
                                        "accept: application/json\n"
                                        "Authorization: [REDACTED]\n"
                                        "HTTP-Referer: https://mirelune.app\n"
                                        "X-Team-Secret: [REDACTED]\n"
                                        "X-Title: Mirelune";
    EXPECT_EQ(trace.exchange.requestHeaders, expectedRequest);
    // A GET has no body, which the trace reports as absent, not as an empty text.
    EXPECT_EQ(trace.exchange.requestBody, std::nullopt);
    ASSERT_TRUE(trace.exchange.responseHeaders);
    EXPECT_TRUE(trace.exchange.responseHeaders->starts_with("HTTP 200\n")) << *trace.exchange.responseHeaders;
    // Response headers are masked as well: the cookie's name stays, its value must not appear.
    EXPECT_NE(trace.exchange.responseHeaders->find("Set-Cookie: [REDACTED]"), std::string::npos);
    EXPECT_EQ(trace.exchange.responseHeaders->find("fake-session-cookie"), std::string::npos);
    EXPECT_EQ(ids(trace.models), (std::vector<std::string>{"model-a", "model-b"}));
    EXPECT_EQ(trace.errorMessage, std::nullopt);
    // The service saw the real values.
    EXPECT_EQ(fake.requests().back().header("X-Team-Secret"), "team-secret-value");
}

// This provider sends its key in two headers, and both must be masked. The version header is no
// secret and stays readable.
TEST_F(ModelDiscoveryIntegrationTest, TheTraceMasksTheMessagesAPIKey) {
    const auto trace = platform::testing::run(
        client.discoverModelsWithDebugTrace(testing::builtInProvider("anthropic-compatible"), testing::configurationAt(fake)));
    const std::string expectedRequest = "GET " + fake.baseURL().absoluteString() +
                                        "/models\n"
                                        "anthropic-version: 2023-06-01\n"
                                        "Authorization: [REDACTED]\n"
                                        "x-api-key: [REDACTED]";
    EXPECT_EQ(trace.exchange.requestHeaders, expectedRequest);
    EXPECT_EQ(trace.errorMessage, std::nullopt);
}

// The key sits in the middle of a sentence here, so masking by header name cannot catch it; the
// known value itself has to be replaced. The full stop after it must survive.
TEST_F(ModelDiscoveryIntegrationTest, AKeyTheProviderEchoesInProseIsMasked) {
    const std::string echo = R"({"error":{"message":"Incorrect API key provided: sk-fake-key-0123456789."}})";
    fake.server().enqueue(testing::FakeHttpReply::json(401, echo));
    fake.server().enqueue(testing::FakeHttpReply::json(401, echo));
    const auto provider = testing::builtInProvider("openai");
    const auto configuration = testing::configurationAt(fake);
    std::string failure;
    try {
        platform::testing::run(client.discoverModels(provider, configuration));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    const auto trace = platform::testing::run(client.discoverModelsWithDebugTrace(provider, configuration));
    // The thrown error, the trace's message and the recorded body are checked alike. Had the first
    // call not thrown, its text would be empty and fail the search.
    for (const std::string& text : {failure, trace.errorMessage.value_or(""), trace.exchange.responseBody.value_or("")}) {
        EXPECT_NE(text.find("Incorrect API key provided: [REDACTED]."), std::string::npos) << text;
        // Looking for the key's tail also catches a mask that hides just the beginning.
        EXPECT_EQ(text.find("0123456789"), std::string::npos) << text;
    }
}

// A reply with status 200 can still fail in the parser. The trace reports that error as text and
// keeps the body, so the reader can see what could not be understood.
TEST_F(ModelDiscoveryIntegrationTest, AnUnreadableListIsTheTracesErrorMessage) {
    fake.server().enqueue(testing::FakeHttpReply::json(200, R"({"object":"list"})"));
    const auto trace =
        platform::testing::run(client.discoverModelsWithDebugTrace(testing::builtInProvider("openai"), testing::configurationAt(fake)));
    EXPECT_EQ(trace.errorMessage, "Invalid provider response.");
    EXPECT_EQ(trace.exchange.responseBody, R"({"object":"list"})");
}

}  // namespace
}  // namespace sonatra
