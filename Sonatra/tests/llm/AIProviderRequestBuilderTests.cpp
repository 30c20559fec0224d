/*
 * Checks how a provider description, a user's configuration and a chat request become one HTTP
 * request, without sending anything. The builder tests the base URL and then the model, reads the
 * key from the credential store, and only then encodes the body, so the kind of error shows how
 * far a request got. Tests share one in-memory store with the builder and write secrets under
 * references made from the configuration's id. Two body formats are covered, chat completions and
 * messages, along with the headers and model list addresses.
 */
#include <sonatra/llm/AIProviderRequestBuilder.h>

#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::AIProviderAuthentication;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;
using keelbase::AIProviderDescriptor;

// Returns a copy, so a test can remove a field without changing the built-in list. An unknown id
// throws, which keeps a misspelt name from passing as an empty description.
AIProviderDescriptor builtIn(std::string_view id) {
    for (auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
        if (descriptor.id == id) return descriptor;
    throw std::logic_error("no built-in provider " + std::string(id));
}

// A provider with few capabilities set, on which a test turns single ones on or off without
// depending on a built-in entry.
AIProviderDescriptor synthetic(AIProviderAuthentication authentication) {
    AIProviderDescriptor descriptor;
    descriptor.id = "synthetic";
    descriptor.defaultBaseURL = base::URL::parse("https://llm.example/v1");
    descriptor.defaultModelsPath = "models";
    descriptor.authentication = authentication;
    descriptor.supportsModelDiscovery = true;
    return descriptor;
}

// The id is part of the credential references: "cfg" leads to "provider.cfg.api-key", the name the
// tests write their keys under.
AIProviderConfiguration configuration(std::string id = "cfg") {
    AIProviderConfiguration result;
    result.id = std::move(id);
    return result;
}

// The provider id "p" matches none of the descriptions used here; the builder works from the
// description it is handed.
ChatCompletionRequest chat(std::string model = "m1") { return {.providerID = "p", .modelID = std::move(model), .userText = "hello"}; }

// Only for requests that carry a body, since the optional is read without a check.
base::Json body(const URLRequest& request) { return base::parseJson(std::string(request.body->begin(), request.body->end())); }

// Counts the reads, to show which requests never reach the store.
class CountingStore final : public SonatraCredentialStore {
public:
    std::optional<std::string> readCredential(std::string_view reference) const override {
        // Counted before the lookup, so a read that finds nothing counts as well.
        ++reads;
        return inner.readCredential(reference);
    }
    void writeCredential(std::string_view secret, std::string_view reference) const override { inner.writeCredential(secret, reference); }
    void deleteCredential(std::string_view reference) const override { inner.deleteCredential(reference); }

    InMemorySonatraCredentialStore inner;
    // Mutable because the store's interface makes reading a const method.
    mutable int reads = 0;
};

class AIProviderRequestBuilderTest : public ::testing::Test {
protected:
    // Declared before the builder, which is constructed from it. Secrets written later in a test
    // still take effect, so the builder looks them up at each request.
    CountingStore store;
    AIProviderRequestBuilder builder{store};
};

TEST_F(AIProviderRequestBuilderTest, BearerProvidersNeedANonEmptyKey) {
    // The first round has no stored key and the second an empty one; both must give the same
    // error.
    for (const std::optional<std::string>& key : {std::optional<std::string>(), std::optional<std::string>("")}) {
        if (key) store.writeCredential(*key, "provider.cfg.api-key");
        try {
            builder.chatCompletionRequest(chat(), builtIn("openai"), configuration());
            ADD_FAILURE() << "built without a key";
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error, SonatraProviderError::missingCredential());
        }
        EXPECT_THROW(builder.modelDiscoveryRequest(builtIn("openai"), configuration()), SonatraProviderError);
    }
}

TEST_F(AIProviderRequestBuilderTest, ChecksBaseURLThenModelBeforeReadingAnyCredential) {
    auto noBase = builtIn("openai");
    noBase.defaultBaseURL.reset();
    struct Case {
        AIProviderDescriptor provider;
        ChatCompletionRequest request;
        SonatraProviderError error;
    };
    // The first row lacks both base URL and model and must name the URL, which fixes the order of
    // the two checks.
    const Case cases[] = {
        {noBase, chat(""), SonatraProviderError::missingBaseURL()},
        {builtIn("openai"), chat(""), SonatraProviderError::missingModel()},
    };
    for (const auto& c : cases) {
        try {
            builder.chatCompletionRequest(c.request, c.provider, configuration());
            ADD_FAILURE() << "built";
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error, c.error);
        }
    }
    // Neither failed request reached the store. Only an empty model name is refused: the next line
    // passes a single space, with a provider that needs no key.
    EXPECT_EQ(store.reads, 0);
    EXPECT_NO_THROW(builder.chatCompletionRequest(chat(" "), builtIn("ollama"), configuration()));  // a blank model passes
}

TEST_F(AIProviderRequestBuilderTest, ModelListRequests) {
    store.writeCredential("sk-1", "provider.cfg.api-key");
    auto noDiscovery = synthetic(AIProviderAuthentication::none);
    noDiscovery.supportsModelDiscovery = false;
    auto noPath = synthetic(AIProviderAuthentication::none);
    noPath.defaultModelsPath.reset();
    auto configured = configuration();
    // The base ends with a slash and the path starts with one; joined they must give
    // ".../api/tags" with a single slash. The configured values also replace the provider's own
    // URL and path.
    configured.baseURL = base::URL::parse("http://box.local:1234/api/");
    configured.modelsPath = "/tags";

    const auto ollama = builder.modelDiscoveryRequest(builtIn("ollama"), configuration());
    EXPECT_EQ(ollama.url.absoluteString(), "http://localhost:11434/v1/models");
    EXPECT_EQ(ollama.httpMethod, "GET");
    EXPECT_TRUE(ollama.headers.empty());
    EXPECT_FALSE(ollama.body.has_value());
    EXPECT_EQ(ollama.timeoutInterval, platform::Duration(60));
    EXPECT_EQ(builder.modelDiscoveryRequest(synthetic(AIProviderAuthentication::none), configured).url.absoluteString(),
              "http://box.local:1234/api/tags");
    EXPECT_EQ(builder.modelDiscoveryRequest(builtIn("openai"), configuration()).value("authorization"), "Bearer sk-1");
    EXPECT_THROW(builder.modelDiscoveryRequest(noPath, configuration()), SonatraProviderError);
    try {
        builder.modelDiscoveryRequest(noDiscovery, configuration());
        ADD_FAILURE() << "built";
    } catch (const SonatraProviderError& error) {
        EXPECT_EQ(error, SonatraProviderError::unsupportedProvider("synthetic"));
    }
}

TEST_F(AIProviderRequestBuilderTest, HeadersComeInOrderAndLaterOnesReplaceEarlierOnesWhateverTheCase) {
    store.writeCredential("sk-ant", "provider.cfg.api-key");
    store.writeCredential("hidden", "provider.cfg.custom-header.h2");
    auto config = configuration();
    // Names are trimmed, and an entry is left out when its name is blank, its value is empty or
    // its stored secret is missing, as with h3, h4 and h5. A secret without a reference uses its
    // inline value, as in h6. The last entry matches a header already set: its value replaces the
    // old one, while that header keeps its place and lower-case spelling.
    config.customHeaders = {
        {"h1", "  X-Team  ", std::nullopt, "blue", false},
        {"h2", "X-Secret-Thing", "provider.cfg.custom-header.h2", std::nullopt, true},
        {"h3", "   ", std::nullopt, "ignored", false},
        {"h4", "X-Empty", std::nullopt, "", false},
        {"h5", "X-Gone", "provider.cfg.custom-header.h5", std::nullopt, true},
        {"h6", "X-Plain-Secret", std::nullopt, "inline", true},
        {"h7", "ANTHROPIC-VERSION", std::nullopt, "2024-01-01", false},
    };
    const auto request = builder.chatCompletionRequest(chat(), builtIn("anthropic-compatible"), config);
    // Compared as a list, so order counts: content type, the key in both of its forms, the
    // version, then the custom headers as configured.
    const std::vector<HTTPHeader> expected{
        {"Content-Type", "application/json"}, {"x-api-key", "sk-ant"},        {"Authorization", "Bearer sk-ant"},
        {"anthropic-version", "2024-01-01"},  {"X-Team", "blue"},             {"X-Secret-Thing", "hidden"},
        {"X-Plain-Secret", "inline"},
    };
    EXPECT_EQ(request.headers, expected);
    EXPECT_EQ(request.url.absoluteString(), "http://localhost:8000/v1/messages");

    const auto none = builder.chatCompletionRequest(chat(), builtIn("ollama"), configuration());
    EXPECT_EQ(none.headers, (std::vector<HTTPHeader>{{"Content-Type", "application/json"}}));
    EXPECT_EQ(none.url.absoluteString(), "http://localhost:11434/v1/chat/completions");
    EXPECT_EQ(none.httpMethod, "POST");
}

TEST_F(AIProviderRequestBuilderTest, BodiesOfBothDialects) {
    store.writeCredential("k", "provider.cfg.api-key");
    auto limited = configuration();
    limited.maxTokens = 256;
    ChatCompletionRequest everything = chat();
    everything.systemPrompt = "be brief";
    everything.responseSchema = JSONSchema::transcriptionOutput();
    everything.reasoningEffort = AIReasoningEffort::low;
    ChatCompletionRequest emptySystem = chat();
    emptySystem.systemPrompt = "";
    ChatCompletionRequest script = chat();
    script.responseSchema = JSONSchema::scriptAutomationOutput();
    ChatCompletionRequest handMade = chat();
    handMade.responseSchema = JSONSchema{JSONValue::object({{"type", JSONValue::string("object")}})};
    ChatCompletionRequest nested = chat();
    nested.reasoningEffort = AIReasoningEffort::high;
    nested.excludeReasoningFromResponse = false;
    auto bothReasoning = synthetic(AIProviderAuthentication::none);
    // Structured output is not turned on here, so the schema in the request must be missing from
    // the body while both reasoning keys appear.
    bothReasoning.supportsReasoningEffort = bothReasoning.supportsNestedReasoning = true;

    const std::string transcriptionSchema = base::writeJson(JSONSchema::transcriptionOutput().value.toJson());
    struct Case {
        std::string name;
        ChatCompletionRequest request;
        AIProviderDescriptor provider;
        AIProviderConfiguration configuration;
        std::string body;
    };
    // What a provider does not support is left out silently: the same request loses its schema and
    // effort for `ollama`. The messages format puts the system prompt in a field of its own and
    // always has a token limit, 4096 unless the configuration sets one such as 256. An empty
    // system prompt adds no message.
    const Case cases[] = {
        {"structured with effort, effort unsupported", everything, builtIn("openai"), configuration(),
         R"({"model":"m1","messages":[{"role":"system","content":"be brief"},{"role":"user","content":"hello"}],
             "response_format":{"type":"json_schema","json_schema":{"name":"transcription_result","strict":true,"schema":)" +
             transcriptionSchema + R"(}},"reasoning_effort":"low"})"},
        {"no structured output support", everything, builtIn("ollama"), configuration(),
         R"({"model":"m1","messages":[{"role":"system","content":"be brief"},{"role":"user","content":"hello"}]})"},
        {"empty system prompt", emptySystem, builtIn("ollama"), configuration(), R"({"model":"m1","messages":[{"role":"user","content":"hello"}]})"},
        {"script schema", script, builtIn("openai"), configuration(), ""},
        {"hand-made schema", handMade, builtIn("openai"), configuration(), ""},
        {"nested reasoning", nested, builtIn("openrouter"), configuration(),
         R"({"model":"m1","messages":[{"role":"user","content":"hello"}],"reasoning":{"effort":"high","exclude":false}})"},
        {"both reasoning keys", everything, bothReasoning, configuration(),
         R"({"model":"m1","messages":[{"role":"system","content":"be brief"},{"role":"user","content":"hello"}],
             "reasoning_effort":"low","reasoning":{"effort":"low","exclude":true}})"},
        {"messages default limit", everything, builtIn("anthropic-compatible"), configuration(),
         R"({"model":"m1","max_tokens":4096,"messages":[{"role":"user","content":"hello"}],"system":"be brief"})"},
        {"messages configured limit", chat(), builtIn("anthropic-compatible"), limited,
         R"({"model":"m1","max_tokens":256,"messages":[{"role":"user","content":"hello"}]})"},
    };
    for (const auto& c : cases) {
        const auto sent = body(builder.chatCompletionRequest(c.request, c.provider, c.configuration));
        // Both sides are parsed before comparison, so line breaks in the expected text do not
        // matter. An empty expected body means that the row only has to build; its schema name is
        // checked after the loop.
        if (!c.body.empty()) {
            EXPECT_EQ(base::decode<JSONValue>(sent), base::decode<JSONValue>(base::parseJson(c.body))) << c.name;
        }
    }
    EXPECT_EQ(body(builder.chatCompletionRequest(script, builtIn("openai"), configuration()))["response_format"]["json_schema"]["name"],
              "script_automation_result");
    // A schema that is not the script one gets the transcription name, even when made by hand.
    EXPECT_EQ(body(builder.chatCompletionRequest(handMade, builtIn("openai"), configuration()))["response_format"]["json_schema"]["name"],
              "transcription_result");
}

TEST_F(AIProviderRequestBuilderTest, ANonFiniteNumberInTheSchemaFailsTheBody) {
    ChatCompletionRequest request = chat();
    // JSON has no way to write infinity, so encoding must fail and not send an altered schema. The
    // same request is built twice: without a key it fails on the credential, and once the key is
    // stored it gets as far as the encoding.
    request.responseSchema = JSONSchema{JSONValue::object({{"maximum", JSONValue::number(std::numeric_limits<double>::infinity())}})};
    EXPECT_THROW(builder.chatCompletionRequest(request, builtIn("openai"), configuration()), SonatraProviderError);  // the key comes first
    store.writeCredential("k", "provider.cfg.api-key");
    EXPECT_THROW(builder.chatCompletionRequest(request, builtIn("openai"), configuration()), base::EncodingError);
}

}  // namespace
}  // namespace sonatra
