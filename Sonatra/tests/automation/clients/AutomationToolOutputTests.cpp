/*
 * Pins down how tool results are turned into bounded text and how ids and integers are read out of
 * loosely typed JSON. Nearly all tests run a table of inputs and exact expected outputs through
 * one function, with the limits tested at the boundary and one step past it. Nothing is shared
 * between the tests but the helper that builds long strings.
 */
#include <sonatra/automation/clients/AutomationToolOutput.h>
#include <sonatra/automation/agent/MCPWire.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <cmath>

namespace sonatra {
namespace {

using base::Json;
namespace output = AutomationToolOutput;

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// The first case has 2997 letters, three spaces and an x, 3001 characters in all. The cut keeps
// 3000, whose trailing spaces are then trimmed, so 2997 letters stand before the marker. The
// accented cases show that bytes are not what is counted: 3000 accented letters take 9000 bytes
// and stay whole.
TEST(AutomationToolOutputTest, TruncatedCountsGraphemesAndTrimsTheKeptPrefix) {
    const std::string marker = "\n...<truncated>";
    const std::string accented = "e\xCC\x81";  // e and a combining acute accent: one character
    const std::pair<std::string, std::string> cases[] = {
        {repeated("a", 2997) + "   x", repeated("a", 2997) + marker},
        {repeated("a", 3000), repeated("a", 3000)},
        {repeated(accented, 3000), repeated(accented, 3000)},
        {repeated(accented, 3001), repeated(accented, 3000) + marker},
        {"", ""},
    };
    // The failure message gives the byte size, as the texts themselves are thousands of characters
    // long.
    for (const auto& [text, expected] : cases) EXPECT_EQ(output::truncated(text, 3000), expected) << text.size();
}

TEST(AutomationToolOutputTest, SanitizeBoundsDepthTextsAndImages) {
    // Ten objects are wrapped around the leaf, but only eight survive. The ninth is replaced by
    // the placeholder as a whole, so the leaf is never reached.
    Json nested = "leaf";
    for (int level = 0; level < 10; ++level) nested = Json{{"a", nested}};
    Json expectedNested = "<omitted nested value>";
    for (int level = 0; level < 8; ++level) expectedNested = Json{{"a", expectedNested}};
    const std::string longText = repeated("x", 3001);
    // The "data" string is dropped only where the same object has the type "image"; beside the
    // type "text" it is kept. Other strings of an image object are cut like any text, and numbers,
    // booleans and null pass unchanged.
    const std::pair<Json, Json> cases[] = {
        {nested, expectedNested},
        {Json{{"content", Json::array({Json{{"type", "image"}, {"data", "iVBORw0KGgo="}, {"mimeType", "image/png"}}})}},
         Json{{"content", Json::array({Json{{"type", "image"}, {"data", "<omitted image data>"}, {"mimeType", "image/png"}}})}}},
        {Json{{"type", "image"}, {"caption", longText}}, Json{{"type", "image"}, {"caption", repeated("x", 3000) + "\n...<truncated>"}}},
        {Json{{"type", "text"}, {"data", "kept"}, {"n", 1.5}, {"ok", true}, {"none", nullptr}},
         Json{{"type", "text"}, {"data", "kept"}, {"n", 1.5}, {"ok", true}, {"none", nullptr}}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(output::sanitizeJSON(value), expected) << value.dump();
}

TEST(AutomationToolOutputTest, JsonTextIsSortedAndPrettyForStructures) {
    // The keys go in as b, a and come out sorted. The slash stays unescaped.
    EXPECT_EQ(output::jsonText(Json{{"b", "a/b"}, {"a", Json::array({1})}}), "{\n  \"a\": [\n    1\n  ],\n  \"b\": \"a/b\"\n}");
    EXPECT_EQ(output::jsonText(Json::object()), "{}");
    EXPECT_EQ(output::jsonText(Json("plain")), "\"plain\"");
}

TEST(AutomationToolOutputTest, ToolSummaryCutsSchemasAfter900Characters) {
    // 900 characters are the longest schema shown whole; with 901 the last one is cut and the
    // marker follows on its own line. An empty description still leaves its colon and space.
    const std::string schema900 = repeated("s", 900), schema901 = repeated("s", 901);
    EXPECT_EQ(output::toolSummary({{"click", "Clicks", schema900}, {"type", "", schema901}}),
              "- click: Clicks\n  schema: " + schema900 + "\n- type: \n  schema: " + schema900 + "\n...<truncated>");
    EXPECT_EQ(output::toolSummary({}), "");
}

TEST(AutomationToolOutputTest, BrowserTabIDSearchesTheKnownPlaces) {
    // An id may be a number or a numeric string, but " 17" with its leading space is refused and
    // 17.9 loses its fraction. Text items are parsed as JSON, and one that does not parse, such as
    // "Opened.", is passed over for the next. An unusable id does not end the search either: with
    // `true` under "tab", the 5 under "data" is found.
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        {R"({"structuredContent": {"tab": {"id": "17"}}})", 17},
        {R"({"structuredContent": {"tab": {"id": " 17"}}})", std::nullopt},
        {R"({"tab": {"id": 17.9}})", 17},
        {R"({"content": [{"type": "text", "text": "{\"tab\": {\"id\": 42}}"}]})", 42},
        {R"({"content": [{"type": "text", "text": "Opened."}, {"type": "text", "text": "{\"result\": {\"tab\": {\"id\": 7}}}"}]})", 7},
        {R"({"structuredContent": {"ok": true}, "content": [{"output": {"tab": {"id": -3}}}]})", -3},
        {R"({"tab": {"id": true}, "data": {"tab": {"id": 5}}})", 5},
        {R"({"content": [{"type": "text", "text": "{not json"}], "tab": "12"})", std::nullopt},
        {R"({"isError": false})", std::nullopt},
    };
    for (const auto& [result, id] : cases) EXPECT_EQ(output::browserTabIDFromToolResult(Json::parse(result)), id) << result;
}

TEST(AutomationToolOutputTest, IntValueReadsIntegersExactly) {
    // Fractions are cut toward zero, so -2.9 gives -2. Whatever does not fit 64 signed bits gives
    // nothing: 9223372036854775808.0 is 2^63, one more than the largest value. The smallest is
    // written as a subtraction because its digits without the sign do not fit a long long literal.
    // Strings may have one sign and no spaces.
    const std::pair<Json, std::optional<std::int64_t>> cases[] = {
        {Json(nullptr), std::nullopt},
        {Json(true), std::nullopt},
        {Json(-9223372036854775807LL - 1), -9223372036854775807LL - 1},
        {Json(18446744073709551615ULL), std::nullopt},
        {Json(-2.9), -2},
        {Json(1e300), std::nullopt},
        {Json(9223372036854775808.0), std::nullopt},
        {Json("+5"), 5},
        {Json("-5"), -5},
        {Json("+-5"), std::nullopt},
        {Json("5 "), std::nullopt},
        {Json("99999999999999999999"), std::nullopt},
        {Json(""), std::nullopt},
        {Json::array({1}), std::nullopt},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(MCPWire::intValue(value), expected) << value.dump();
}

}  // namespace
}  // namespace sonatra
