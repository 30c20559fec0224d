/*
 * Pins the small value types that pass between the language model code and its callers: JSON
 * values and schemas, effort levels, errors and the chat result. Most tests compare a value with a
 * hand-written one or send it through encoding and back. What matters is which differences count
 * for equality and hashing, and which exact texts are stored or shown.
 */
#include <sonatra/llm/AIReasoningEffort.h>
#include <sonatra/llm/ChatCompletionResult.h>
#include <sonatra/automation/agent/JSONSchema.h>
#include <sonatra/runtime/KeychainCredentialError.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

// Numbers are held as floating point, so "1" equals number(1.0), and object keys may come in
// either order. Each value goes back through both the generic encoder and its own toJson, and both
// must decode to the same value.
TEST(JSONValueTest, DecodesEachKindAndRoundTrips) {
    struct Case {
        std::string json;
        JSONValue expected;
    };
    const Case cases[] = {
        {"null", JSONValue::null()},
        {"[]", JSONValue::array({})},
        {"{}", JSONValue::object({})},
        {"1", JSONValue::number(1.0)},
        {"-2.5", JSONValue::number(-2.5)},
        {"true", JSONValue::boolean(true)},
        {"false", JSONValue::boolean(false)},
        {"\"x\"", JSONValue::string("x")},
        {R"({"b": [1, null], "a": {"c": "d"}})",
         JSONValue::object({{"a", JSONValue::object({{"c", JSONValue::string("d")}})},
                            {"b", JSONValue::array({JSONValue::number(1), JSONValue::null()})}})},
    };
    for (const auto& c : cases) {
        const auto decoded = base::decode<JSONValue>(base::parseJson(c.json));
        EXPECT_EQ(decoded, c.expected) << c.json;
        EXPECT_EQ(base::decode<JSONValue>(base::encode(decoded)), decoded) << c.json;
        EXPECT_EQ(base::decode<JSONValue>(decoded.toJson()), decoded) << c.json;
    }
    // The round trips above cannot tell an integer from a float, since both decode to the same
    // number. These lines check the JSON kind itself.
    EXPECT_TRUE(JSONValue::number(1).toJson().is_number_float());
    EXPECT_TRUE(JSONValue::boolean(true).toJson().is_boolean());
}

// Without the kind in the hash, true and 1 could collide, and an empty array and an empty object
// would have nothing to tell them apart. Equal objects must hash alike, so the order in which keys
// were written may not matter.
TEST(JSONValueTest, HashingFeedsTheCaseBeforeThePayload) {
    const std::hash<JSONValue> hash;
    EXPECT_NE(hash(JSONValue::boolean(true)), hash(JSONValue::number(1)));
    EXPECT_NE(hash(JSONValue::array({})), hash(JSONValue::object({})));
    EXPECT_EQ(hash(base::decode<JSONValue>(base::parseJson(R"({"a":1,"b":2})"))),
              hash(base::decode<JSONValue>(base::parseJson(R"({"b":2,"a":1})"))));
}

// The expected schemas list their keys in a deliberately different order, so equality has to rest
// on content.
TEST(JSONSchemaTest, BuiltInSchemasEqualHandBuiltOnesWhateverTheInsertionOrder) {
    const auto transcription = base::parseJson(
        R"({"additionalProperties": false, "required": ["transcription"],
            "properties": {"transcription": {"type": "string"}}, "type": "object"})");
    const auto script = base::parseJson(
        R"({"required": ["title", "command", "script"], "type": "object", "additionalProperties": false,
            "properties": {"script": {"type": "string"}, "title": {"type": "string"}, "command": {"type": "string"}}})");
    EXPECT_EQ(JSONSchema::transcriptionOutput(), JSONSchema{base::decode<JSONValue>(transcription)});
    EXPECT_EQ(JSONSchema::scriptAutomationOutput(), JSONSchema{base::decode<JSONValue>(script)});
    EXPECT_NE(JSONSchema::transcriptionOutput(), JSONSchema::scriptAutomationOutput());
    // Both calls return a reference to one shared object, not a fresh copy.
    EXPECT_EQ(&JSONSchema::transcriptionOutput(), &JSONSchema::transcriptionOutput());
    // An encoded schema is an object with the schema under "value", not the bare schema; stored
    // data depends on that wrapper.
    EXPECT_EQ(base::encode(JSONSchema::transcriptionOutput()).begin().key(), "value");
}

// Lookup by raw text is case-sensitive: "High" gives no value instead of falling back to a level.
// The list of cases runs from low to high.
TEST(AIReasoningEffortTest, RawTextsAreExact) {
    EXPECT_EQ(base::fromRawValue<AIReasoningEffort>("high"), AIReasoningEffort::high);
    EXPECT_EQ(base::fromRawValue<AIReasoningEffort>("High"), std::nullopt);
    EXPECT_EQ(base::allCases<AIReasoningEffort>(),
              (std::vector{AIReasoningEffort::low, AIReasoningEffort::medium, AIReasoningEffort::high}));
}

// An unsupported provider error shows its own text unchanged, even when empty; the other kinds
// have fixed texts. Equality looks at both kind and text, so "a" and "b" differ under the same
// kind.
TEST(SonatraProviderErrorTest, ValidationFailureMessages) {
    struct Case {
        SonatraProviderError error;
        std::string message;
    };
    const Case cases[] = {
        {SonatraProviderError::unsupportedProvider("quota exceeded"), "quota exceeded"},
        {SonatraProviderError::unsupportedProvider(""), ""},
        {SonatraProviderError::missingBaseURL(), "Missing base URL."},
        {SonatraProviderError::missingModel(), "Missing model."},
        {SonatraProviderError::missingCredential(), "Missing credential."},
        {SonatraProviderError::invalidResponse(), "Invalid provider response."},
        {SonatraProviderError::providerNotValidated(), "Provider is not validated."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.validationFailureMessage(), c.message);
    EXPECT_EQ(SonatraProviderError::unsupportedProvider("a"), SonatraProviderError::unsupportedProvider("a"));
    EXPECT_FALSE(SonatraProviderError::unsupportedProvider("a") == SonatraProviderError::unsupportedProvider("b"));
    EXPECT_FALSE(SonatraProviderError::missingModel() == SonatraProviderError::missingBaseURL());
}

// The message plays no part in equality: status -1 with "x" equals status -1 with "y". The kind
// does, so even status 0 differs from invalid data.
TEST(KeychainCredentialErrorTest, EqualityComparesTheStatus) {
    EXPECT_EQ(KeychainCredentialError::securityStatus(-1, "x"), KeychainCredentialError::securityStatus(-1, "y"));
    EXPECT_FALSE(KeychainCredentialError::securityStatus(-1, "x") == KeychainCredentialError::securityStatus(2, "x"));
    EXPECT_FALSE(KeychainCredentialError::securityStatus(0, "x") == KeychainCredentialError::invalidData());
}

// Absent fields are left out of the JSON rather than written as null, and a missing optional field
// reads back as absent. The content is required, so a reply holding just a count fails to decode.
TEST(ChatCompletionResultTest, OptionalFieldsAreWrittenOnlyWhenPresent) {
    EXPECT_EQ(base::writeJson(base::encode(ChatCompletionResult{"Hi"})), R"({"content":"Hi"})");
    const ChatCompletionResult full{"Hi", 5, 1, "req", "res"};
    EXPECT_EQ(base::decode<ChatCompletionResult>(base::encode(full)), full);
    EXPECT_EQ(base::decode<ChatCompletionResult>(base::parseJson(R"({"content":"x"})")), ChatCompletionResult{"x"});
    EXPECT_THROW(base::decode<ChatCompletionResult>(base::parseJson(R"({"inputTokens":1})")), base::DecodingError);
}

}  // namespace
}  // namespace sonatra
