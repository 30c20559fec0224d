/*
 * Checks how a raw provider error string is split into a short summary, the full text and an
 * optional JSON payload. The constructor does all the work, and the test reads the three resulting
 * fields for each row. A message found inside the payload is preferred as summary, then the text
 * before the payload, then the whole text.
 */
#include <keelbase/presentation/StructuredErrorPresentation.h>

#include <gtest/gtest.h>

namespace {

using keelbase::StructuredErrorPresentation;

TEST(StructuredErrorPresentationTest, SplitsProviderErrors) {
    struct Case {
        const char* label;
        std::string raw;
        std::string summary;
        std::string fullMessage;
        // Empty when the text has no opening brace followed by a closing one. Comparing optionals
        // keeps that apart from an empty string.
        std::optional<std::string> rawJSON;
    };
    const std::string nested = R"(Request failed: {"error":{"message":"Invalid API key","code":401}})";
    // Payloads that parse are expected back indented by two spaces with sorted keys, so "code"
    // comes before "message" whatever the input order. One that does not parse is kept as written,
    // from its opening to its closing brace, and "trailing" survives only in the full message. The
    // colon before a payload is dropped from the summary; if nothing else is left, as in the row
    // that starts with a colon, the summary falls back to the full text.
    const Case cases[] = {
        {"no braces", "  \n Connection lost \t", "Connection lost", "Connection lost", std::nullopt},
        {"nested error message", nested, "Invalid API key", nested, "{\n  \"error\": {\n    \"code\": 401,\n    \"message\": \"Invalid API key\"\n  }\n}"},
        {"object without known keys", R"(Request failed: {"status":500,"detail":"x"})", "Request failed",
         R"(Request failed: {"status":500,"detail":"x"})", "{\n  \"detail\": \"x\",\n  \"status\": 500\n}"},
        {"payload that does not parse", "Request failed: {not json} trailing", "Request failed", "Request failed: {not json} trailing",
         "{not json}"},
        {"nothing before the payload", R"(: {"status":1})", R"(: {"status":1})", R"(: {"status":1})", "{\n  \"status\": 1\n}"},
        {"empty message gives way to error_message", R"(Oops: {"message":"","error_message":"Quota exceeded"})", "Quota exceeded",
         R"(Oops: {"message":"","error_message":"Quota exceeded"})", "{\n  \"error_message\": \"Quota exceeded\",\n  \"message\": \"\"\n}"},
        {"outer message wins", R"(E: {"message":"outer","error":{"message":"inner"}})", "outer",
         R"(E: {"message":"outer","error":{"message":"inner"}})", "{\n  \"error\": {\n    \"message\": \"inner\"\n  },\n  \"message\": \"outer\"\n}"},
        {"error branch searched before errors", R"(E: {"errors":{"message":"second"},"error":{"error":{"message":"first"}}})", "first",
         R"(E: {"errors":{"message":"second"},"error":{"error":{"message":"first"}}})",
         "{\n  \"error\": {\n    \"error\": {\n      \"message\": \"first\"\n    }\n  },\n  \"errors\": {\n    \"message\": \"second\"\n  }\n}"},
        {"array under errors gives no message", R"(E: {"errors":[{"message":"x"}]})", "E", R"(E: {"errors":[{"message":"x"}]})",
         "{\n  \"errors\": [\n    {\n      \"message\": \"x\"\n    }\n  ]\n}"},
        {"closing brace before opening", "bad } then {", "bad } then {", "bad } then {", std::nullopt},
        {"wrapped provider error", "  unsupportedProvider(\"Provider is not supported\")\n", "Provider is not supported",
         "Provider is not supported", std::nullopt},
        {"wrapper around nothing", "unsupportedProvider(\"\")", "", "", std::nullopt},
        {"non-ASCII kept", "Fehler: {\"message\":\"Schlüssel ungültig\"}", "Schlüssel ungültig", "Fehler: {\"message\":\"Schlüssel ungültig\"}",
         "{\n  \"message\": \"Schlüssel ungültig\"\n}"},
    };
    // The label goes into each failure message, since many rows differ only in a detail of the raw
    // text.
    for (const auto& c : cases) {
        const StructuredErrorPresentation presentation(c.raw);
        EXPECT_EQ(presentation.summary, c.summary) << c.label;
        EXPECT_EQ(presentation.fullMessage, c.fullMessage) << c.label;
        EXPECT_EQ(presentation.rawJSON, c.rawJSON) << c.label;
    }
}

}  // namespace
