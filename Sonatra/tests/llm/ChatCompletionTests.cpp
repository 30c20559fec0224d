/*
 * Checks how a chat reply becomes a result, first by feeding bodies straight to the parser, then
 * by sending real requests through the client to a fake provider. The parser tests fix which reply
 * shape wins and which error a bad body raises. The client tests add the credential store, the
 * request body and the redaction of whatever the provider sends back. Replies queued on the fake
 * server are used up by later calls, so each must be queued before the call it is meant for.
 */
#include <sonatra/llm/ChatCompletionResponseParser.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include "runtime/ProviderTestSupport.h"

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using testing::bytes;

// A usable "choices" entry wins over "content"; an empty list or an entry without "message" falls
// through to it. Text blocks are joined without a separator, and other block types add nothing, so
// a lone "tool_use" gives an empty answer rather than an error. Counts accept whole numbers, even
// written as 5.0, but not 5.5, "9" or true. A rejected count gives way to its alternative key:
// with "completion_tokens" true, "output_tokens" supplies the 4.
TEST(ChatCompletionResponseParserTest, ReadsEachShapeAndItsCounts) {
    struct Case {
        std::string body;
        ChatCompletionResult expected;
    };
    const Case cases[] = {
        {R"({"choices":[{"message":{"role":"assistant","content":"Hi"}}],"usage":{"prompt_tokens":5,"completion_tokens":1}})", {"Hi", 5, 1}},
        {R"({"content":[{"type":"thinking","thinking":"hm"},{"type":"text","text":"A"},{"type":"text","text":"B"}],
             "usage":{"input_tokens":7,"output_tokens":2}})",
         {"AB", 7, 2}},
        {R"({"content":"plain"})", {"plain"}},
        {R"({"content":[{"type":"tool_use"}]})", {""}},
        {R"({"choices":[],"content":"fallback"})", {"fallback"}},
        {R"({"choices":[{"text":"old"}],"content":"next shape"})", {"next shape"}},
        {R"({"choices":[{"message":{"content":"  spaced <think>x</think> "}}]})", {"  spaced <think>x</think> "}},
        {R"({"content":"x","usage":{"prompt_tokens":5.0,"completion_tokens":true,"output_tokens":4}})", {"x", 5, 4}},
        {R"({"content":"x","usage":{"prompt_tokens":5.5,"input_tokens":"9"}})", {"x"}},
        {R"({"content":"x","usage":{"prompt_tokens":true,"completion_tokens":2.0}})", {"x", std::nullopt, 2}},
        {R"({"content":"x","usage":"none"})", {"x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatCompletionResponseParser::parse(bytes(c.body)), c.expected) << c.body;
}

// Two errors are kept apart. An object or array that holds no answer is an invalid response, while
// text that is not JSON, or a bare JSON string, is a decoding error. Once a "message" is present
// its content must be a string: null there fails even with a readable "content" beside it.
TEST(ChatCompletionResponseParserTest, RefusesRepliesWithoutAnAnswer) {
    const std::string invalid[] = {
        R"({"choices":[{"message":{"content":null}}],"content":"ignored"})",
        R"({"choices":[{"message":{"content":[{"type":"text","text":"parts"}]}}]})",
        R"({"choices":[]})",
        R"([{"content":"x"}])",
        R"({"content":5})",
    };
    for (const auto& body : invalid) {
        try {
            ChatCompletionResponseParser::parse(bytes(body));
            ADD_FAILURE() << "parsed " << body;
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error, SonatraProviderError::invalidResponse()) << body;
        }
    }
    for (const std::string body : {"<html><body>Bad gateway</body></html>", "\"just text\"", ""})
        EXPECT_THROW(ChatCompletionResponseParser::parse(bytes(body)), base::DecodingError) << body;
}

class ChatCompletionClientIntegrationTest : public ::testing::Test {
protected:
    // The client is built anew for each call over the shared session and store, so a test can
    // change the stored credential between calls.
    ChatCompletionResult complete(const keelbase::AIProviderDescriptor& provider, ChatCompletionRequest request) {
        URLSessionChatCompletionClient client(session, store);
        return platform::testing::run(client.complete(request, provider, testing::configurationAt(fake)));
    }
    // Turns the expected exception into a value that tests can compare. A decoding error is not
    // caught here and passes straight through, and a call that succeeds ends in logic_error, so a
    // missing failure cannot go unnoticed.
    SonatraProviderError failure(const keelbase::AIProviderDescriptor& provider, ChatCompletionRequest request) {
        try {
            complete(provider, std::move(request));
        } catch (const SonatraProviderError& error) {
            return error;
        }
        throw std::logic_error("no provider failure");
    }

    testing::FakeLanguageModelProvider fake;
    URLSessionSonatraHTTPClient session;
    // The key is filed under the name that the provider configuration refers to; writing to the
    // same name replaces it.
    InMemorySonatraCredentialStore store{std::map<std::string, std::string>{{"provider.cfg.api-key", "sk-fake-key-0123456789"}}};
    ChatCompletionRequest request{.providerID = "openai", .modelID = "model-a", .systemPrompt = "Be brief.", .userText = "Hi"};
};

TEST_F(ChatCompletionClientIntegrationTest, AChatAnswerWithItsCountsAndRedactedBodies) {
    request.responseSchema = JSONSchema::transcriptionOutput();
    const auto result = complete(testing::builtInProvider("openai"), request);
    EXPECT_EQ(result.content, R"({"transcription":"Hello there."})");
    EXPECT_EQ(result.inputTokens, 12);
    EXPECT_EQ(result.outputTokens, 3);
    ASSERT_EQ(fake.requests().size(), 1u);
    // Redaction must leave a body without secrets untouched: the recorded text equals, byte for
    // byte, what the server received.
    EXPECT_EQ(result.rawRequestDebug, fake.requests()[0].bodyText());
    EXPECT_NE(result.rawResponseDebug->find("chat.completion"), std::string::npos);
}

// The fake's reply has a thinking block ahead of the text, and none of it may reach the content.
// The system prompt travels as a top-level "system" key in this request format.
TEST_F(ChatCompletionClientIntegrationTest, AMessagesAnswerSkipsTheThinkingBlock) {
    const auto result = complete(testing::builtInProvider("anthropic-compatible"), request);
    EXPECT_EQ(result.content, "Hello there.");
    EXPECT_EQ(result.inputTokens, 12);
    const auto body = base::parseJson(fake.requests()[0].bodyText());
    EXPECT_EQ(body["system"], "Be brief.");
}

TEST_F(ChatCompletionClientIntegrationTest, FailedExchangesCarryTheRedactedReply) {
    // Overwriting the stored key makes the fake reject the request with a reply that repeats the
    // Authorization header. The message must keep that header's name and scheme but lose the key.
    store.writeCredential("sk-wrong-key-999", "provider.cfg.api-key");
    const auto rejected = failure(testing::builtInProvider("openai"), request);
    EXPECT_EQ(rejected.kind(), SonatraProviderError::Kind::unsupportedProvider);
    EXPECT_NE(rejected.validationFailureMessage().find("Authorization: Bearer [REDACTED]"), std::string::npos);
    EXPECT_EQ(rejected.validationFailureMessage().find("sk-wrong-key-999"), std::string::npos);

    // These bytes are not valid UTF-8, so the reply has no text to show and a fixed message takes
    // its place.
    fake.server().enqueue(testing::FakeHttpReply::bytes(500, {0xff, 0xfe, 0x00}));
    EXPECT_EQ(failure(testing::builtInProvider("ollama"), request), SonatraProviderError::unsupportedProvider("Chat completion failed"));
    // An empty body is still readable text, so the message is empty and the fixed one is not used.
    fake.server().enqueue(testing::FakeHttpReply::text(502, ""));
    EXPECT_EQ(failure(testing::builtInProvider("ollama"), request), SonatraProviderError::unsupportedProvider(""));
}

// The status alone decides whether a reply reaches the parser, so a page sent with 200 fails there
// as undecodable. That is why this test calls complete directly: failure handles provider errors
// alone.
TEST_F(ChatCompletionClientIntegrationTest, AnHTMLPageWithStatus200IsTheParsersError) {
    fake.server().enqueue(testing::FakeHttpReply::text(200, "<html>maintenance</html>", "text/html"));
    EXPECT_THROW(complete(testing::builtInProvider("ollama"), request), base::DecodingError);
}

TEST_F(ChatCompletionClientIntegrationTest, TheMessagesServiceRefusesWhatItsAPIForbids) {
    // The fake holds the real service's rules: a structured-output key has no place in messages.
    request.responseSchema = JSONSchema::transcriptionOutput();
    // The request carries a schema, yet the call must succeed, which means the client drops the
    // schema's key for this format instead of sending it.
    EXPECT_NO_THROW(complete(testing::builtInProvider("anthropic-compatible"), request));
    EXPECT_FALSE(base::parseJson(fake.requests().back().bodyText()).contains("response_format"));
    EXPECT_EQ(fake.requests().back().header("anthropic-version"), "2023-06-01");
}

}  // namespace
}  // namespace sonatra
