#include <sonatra/llm/AIProviderValidationClient.h>
#include <sonatra/runtime/PromptPostProcessor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/TransportError.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>

#include "ProviderTestSupport.h"

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using testing::ScriptedChatCompletionClient;

keelbase::AIProviderDescriptor provider(bool structuredOutput = true) {
    keelbase::AIProviderDescriptor descriptor;
    descriptor.id = "descriptor-id";
    descriptor.supportsStructuredOutput = structuredOutput;
    return descriptor;
}

keelbase::TranscriptionPrompt prompt() {
    keelbase::TranscriptionPrompt result;
    result.id = "default_correct";
    result.body = "Fix the text.";
    return result;
}

keelbase::AIProviderConfiguration providerConfiguration(std::optional<std::string> selected = "selected-model") {
    keelbase::AIProviderConfiguration result;
    result.id = "configuration-id";
    result.selectedModelID = std::move(selected);
    return result;
}

// The shared scheduler is a manual clock that the chat script moves.
class ScriptedClientTest : public ::testing::Test {
protected:
    ScriptedClientTest() { platform::Scheduler::setShared(&clock); }
    ~ScriptedClientTest() override { platform::Scheduler::setShared(nullptr); }

    platform::testing::ManualScheduler clock{base::Date{800000000}};
    ScriptedChatCompletionClient client{&clock};
};

using AIProviderValidationClientTest = ScriptedClientTest;

TEST_F(AIProviderValidationClientTest, ChoosesTheModelAndReportsAnyAnswerAsReady) {
    struct Case {
        std::optional<std::string> selected;
        std::vector<std::string> discovered;
        std::optional<std::string> sentModel;
    };
    const Case cases[] = {
        {" \n model-x \t", {"first"}, "model-x"},
        {"  ", {"first", "second"}, "first"},
        {std::nullopt, {"first"}, "first"},
        {"  ", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto config = providerConfiguration(c.selected);
        for (const auto& id : c.discovered) config.discoveredModels.push_back({id, id, "configuration-id", false, std::nullopt});
        ScriptedChatCompletionClient script(&clock);
        script.answer({"not ok at all"}, platform::Duration(2));
        AIProviderValidationClient validation(script);
        if (!c.sentModel) {
            EXPECT_THROW(platform::testing::run(validation.validate(provider(), config)), SonatraProviderError);
            EXPECT_TRUE(script.calls().empty());
            continue;
        }
        const auto before = clock.now();
        const auto state = platform::testing::run(validation.validate(provider(), config));
        EXPECT_EQ(state, keelbase::AIProviderValidationState::ready(base::Date{before.secondsSinceReferenceDate + 2}));
        ASSERT_EQ(script.calls().size(), 1u);
        const auto& request = script.calls()[0].request;
        EXPECT_EQ(request, (ChatCompletionRequest{"descriptor-id", *c.sentModel, "Reply with exactly: ok", "ok"}));
    }
}

TEST_F(AIProviderValidationClientTest, AFailedCallIsPassedOn) {
    client.fail(SonatraProviderError::missingCredential());
    AIProviderValidationClient validation(client);
    EXPECT_THROW(platform::testing::run(validation.validate(provider(), providerConfiguration())), SonatraProviderError);
}

using PromptPostProcessorTest = ScriptedClientTest;

TEST_F(PromptPostProcessorTest, RetriesOnceWithoutTheSchemaForEachStructuredOutputComplaint) {
    const std::string complaints[] = {"guided_grammar failed",    "Cannot COMPILE_GRAMMAR",    "unknown field response_format",
                                      "bad json_schema",          "Structured Output is off",  "no structured_output here",
                                      "Unsupported tokenizer xyz"};
    for (const auto& complaint : complaints) {
        ScriptedChatCompletionClient script(&clock);
        script.fail(SonatraProviderError::unsupportedProvider(complaint));
        script.answer({R"({"transcription":"fixed"})"});
        PromptPostProcessor processor(script);
        const auto result = platform::testing::run(processor.process("text", prompt(), provider(), providerConfiguration(), std::nullopt));
        ASSERT_EQ(script.calls().size(), 2u) << complaint;
        EXPECT_TRUE(script.calls()[0].request.responseSchema.has_value());
        EXPECT_FALSE(script.calls()[1].request.responseSchema.has_value());
        EXPECT_EQ(result->text, "fixed") << "the second answer is still read as JSON";
    }
}

TEST_F(PromptPostProcessorTest, OtherFailuresAreNotRetried) {
    const std::function<void(ScriptedChatCompletionClient&)> failures[] = {
        [](auto& s) { s.fail(SonatraProviderError::unsupportedProvider("rate limited")); },
        [](auto& s) { s.fail(SonatraProviderError::invalidResponse()); },
        [](auto& s) { s.fail(TransportError(TransportError::Kind::timedOut, 4, "json_schema timed out")); },
    };
    for (const auto& fail : failures) {
        ScriptedChatCompletionClient script(&clock);
        fail(script);
        PromptPostProcessor processor(script);
        EXPECT_ANY_THROW(platform::testing::run(processor.process("text", prompt(), provider(), providerConfiguration(), std::nullopt)));
        EXPECT_EQ(script.calls().size(), 1u);
    }
    ScriptedChatCompletionClient unstructured(&clock);
    unstructured.fail(SonatraProviderError::unsupportedProvider("response_format"));
    PromptPostProcessor processor(unstructured);
    EXPECT_THROW(platform::testing::run(processor.process("text", prompt(), provider(false), providerConfiguration(), std::nullopt)),
                 SonatraProviderError);
    EXPECT_EQ(unstructured.calls().size(), 1u);
}

TEST_F(PromptPostProcessorTest, ChoosesTheModelByPresence) {
    auto overriding = prompt();
    overriding.modelOverrideID = "override";
    auto emptyOverride = prompt();
    emptyOverride.modelOverrideID = "";
    struct Case {
        keelbase::TranscriptionPrompt prompt;
        std::optional<std::string> selected;
        std::optional<std::string> defaultModel;
        std::optional<std::string> sent;
    };
    const Case cases[] = {
        {overriding, "selected", "default", "override"},
        {prompt(), "selected", "default", "selected"},
        {prompt(), std::nullopt, "default", "default"},
        {prompt(), std::nullopt, std::nullopt, std::nullopt},
        {emptyOverride, "selected", "default", std::nullopt},
    };
    for (const auto& c : cases) {
        ScriptedChatCompletionClient script(&clock);
        script.answer({"x"});
        PromptPostProcessor processor(script);
        auto run = [&] { return platform::testing::run(processor.process("text", c.prompt, provider(), providerConfiguration(c.selected), c.defaultModel)); };
        if (!c.sent) {
            EXPECT_THROW(run(), SonatraProviderError);
            EXPECT_TRUE(script.calls().empty());
            continue;
        }
        EXPECT_EQ(run()->modelID, *c.sent);
        EXPECT_EQ(script.calls()[0].request.modelID, *c.sent);
    }
}

TEST_F(PromptPostProcessorTest, BuildsTheResultFromTheAnswerAndTheClock) {
    client.answer({"\u200B {\"transcription\": \" \u200Bclean text \"} ", 40, 50, "req", "res"}, platform::Duration(0.5));
    PromptPostProcessor processor(client);
    const auto result = platform::testing::run(processor.process("  raw text \n", prompt(), provider(), providerConfiguration(), std::nullopt));
    const keelbase::PromptPostProcessResult expected{"clean text", "configuration-id", "selected-model", "default_correct", 500, 40, 50,
                                                     100.0,        "req",              "res"};
    EXPECT_EQ(result, expected);
    const auto& sent = client.calls()[0].request;
    EXPECT_EQ(sent.userText, "raw text");
    EXPECT_EQ(sent.systemPrompt, "Fix the text.");
    EXPECT_EQ(sent.providerID, "descriptor-id");
    EXPECT_EQ(sent.responseSchema, JSONSchema::transcriptionOutput());
}

TEST_F(PromptPostProcessorTest, EdgesOfTheAnswerAndTiming) {
    struct Case {
        std::string answer;
        std::optional<std::int64_t> outputTokens;
        double seconds;
        std::string text;
        std::int64_t elapsed;
        std::optional<double> tokensPerSecond;
    };
    const Case cases[] = {
        {"Not JSON <output> tagged </output>", 5, 0.0004, "tagged", 0, std::nullopt},
        {R"({"other":"x"})", std::nullopt, 1.0, R"({"other":"x"})", 1000, std::nullopt},
        {"[\"a\",\"b\"]", 10, 2.0, "[\"a\",\"b\"]", 2000, 5.0},
    };
    for (const auto& c : cases) {
        ScriptedChatCompletionClient script(&clock);
        script.answer({c.answer, std::nullopt, c.outputTokens}, platform::Duration(c.seconds));
        PromptPostProcessor processor(script);
        const auto result = platform::testing::run(processor.process("t", prompt(), provider(), providerConfiguration(), std::nullopt));
        EXPECT_EQ(result->text, c.text);
        EXPECT_EQ(result->elapsedMilliseconds, c.elapsed);
        EXPECT_EQ(result->tokensPerSecond, c.tokensPerSecond);
    }
}

TEST_F(PromptPostProcessorTest, ABlankTranscriptSendsNothing) {
    PromptPostProcessor processor(client);
    EXPECT_EQ(platform::testing::run(processor.process(" \n\t ", prompt(), provider(), providerConfiguration(), std::nullopt)), std::nullopt);
    EXPECT_TRUE(client.calls().empty());
}

TEST_F(PromptPostProcessorTest, MultipleChoicesAskForNoSchemaAndAppendTheInstruction) {
    const std::string& instruction = PromptPostProcessor::multipleChoiceInstruction();
    EXPECT_EQ(instruction.size(), 1038u);
    EXPECT_TRUE(instruction.starts_with("\nCRITICAL INSTRUCTION: You must return"));
    EXPECT_TRUE(instruction.ends_with("no other text."));
    EXPECT_NE(instruction.find("region \u2014 the array"), std::string::npos);
    auto choices = prompt();
    choices.enableMultipleChoices = true;
    client.answer({R"({"transcription":"not taken"})"});
    PromptPostProcessor processor(client);
    const auto result = platform::testing::run(processor.process("t", choices, provider(), providerConfiguration(), std::nullopt));
    EXPECT_EQ(client.calls()[0].request.systemPrompt, "Fix the text." + instruction);
    EXPECT_FALSE(client.calls()[0].request.responseSchema.has_value());
    EXPECT_EQ(result->text, R"({"transcription":"not taken"})");
}

TEST(PromptPostProcessorIntegrationTest, AModelThatRefusesStructuredOutputGetsExactlyTwoRequests) {
    testing::FakeLanguageModelProvider fake;
    fake.modelsWithoutStructuredOutput = {"plain-model"};
    fake.answer = "  Polished text.  ";
    URLSessionSonatraHTTPClient session;
    InMemorySonatraCredentialStore store(std::map<std::string, std::string>{{"provider.cfg.api-key", "sk-fake-key-0123456789"}});
    URLSessionChatCompletionClient chat(session, store);
    PromptPostProcessor processor(chat);
    auto config = testing::configurationAt(fake);
    config.selectedModelID = "plain-model";

    const auto result = platform::testing::run(processor.process("raw", prompt(), testing::builtInProvider("openai"), config, std::nullopt));

    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_TRUE(base::parseJson(fake.requests()[0].bodyText()).contains("response_format"));
    EXPECT_FALSE(base::parseJson(fake.requests()[1].bodyText()).contains("response_format"));
    EXPECT_EQ(result->text, "Polished text.");
    EXPECT_EQ(result->providerID, "cfg");
    EXPECT_EQ(result->outputTokens, 3);
}

}  // namespace
}  // namespace sonatra
