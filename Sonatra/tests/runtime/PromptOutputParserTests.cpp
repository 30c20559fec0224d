#include <sonatra/runtime/PromptOutputParser.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonatra {
namespace {

TEST(PromptOutputParserTest, ExtractOutputTakesTheTaggedAnswer) {
    struct Case {
        std::string answer;
        std::string expected;
    };
    const Case cases[] = {
        {"Result:\n<output>\n  Hello.  \n</output>", "Hello."},
        {"x <output> y", "x <output> y"},
        {"</output><output>a</output><output>b</output>", "a"},
        {"\u200BHi\uFEFF", "Hi"},
        {"  plain answer \n", "plain answer"},
    };
    for (const auto& c : cases) EXPECT_EQ(PromptOutputParser::extractOutput(c.answer), c.expected) << c.answer;
}

TEST(PromptOutputParserTest, StripInvisibleCharactersRemovesOnlyTheFourMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"\u200BH\u200Ci\u200D\uFEFF ", "Hi "},
        {"a\u2060b\u00ADc", "a\u2060b\u00ADc"},
        // Marks back to back and at either end; others that share their first byte stay.
        {"\uFEFF\uFEFF\u200B\u2014\uFFFDend\u200D", "\u2014\uFFFDend"},
        // A mark's first bytes cut off at the end, or followed by another character, are kept.
        {"ab\xE2\x80", "ab\xE2\x80"},
        {"\xEF\xBB\u200B!", "\xEF\xBB!"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PromptOutputParser::stripInvisibleCharacters(text), expected) << text;
}

using Choices = std::vector<keelbase::RewriteChoice>;

TEST(PromptOutputParserTest, StructuredChoices) {
    const std::string threeLines = "line one\nline two\nline three";
    struct Case {
        std::string name;
        std::string reply;
        std::optional<std::string> input;
        std::optional<Choices> choices;
    } cases[] = {
        {"clamped to the input", R"([{"text":" Hi world ","start":-3,"end":40}])", "hello world", Choices{{"Hi world", 0, 11}}},
        {"start past the input", R"([{"text":"x","start":15,"end":20}])", "hello world", Choices{{"x", 15, 11}}},
        {"without an input", R"([{"text":"a","start":3,"end":5},{"text":"b","start":1,"end":2}])", std::nullopt,
         Choices{{"a", 0, 0}, {"b", 0, 0}}},
        {"plain strings span the input", R"(["Hi there", "Hello there"])", "hey there", Choices{{"Hi there", 0, 9}, {"Hello there", 0, 9}}},
        {"plain strings without an input", R"(["a", "b"])", std::nullopt, Choices{{"a", 0, 0}, {"b", 0, 0}}},
        {"code fence", "```json\n[\"a\", \"b\"]\n```", std::nullopt, Choices{{"a", 0, 0}, {"b", 0, 0}}},
        {"fence on one line", "```[\"a\", \"b\"]```", std::nullopt, std::nullopt},
        {"empty array", "[]", "x", std::nullopt},
        {"only a blank string", R"(["  "])", "x", std::nullopt},
        {"only a blank object", R"([{"text":" ","start":0,"end":1}])", "x", std::nullopt},
        {"a missing key falls back to strings and fails", R"([{"text":"a","start":0}])", "x", std::nullopt},
        {"a boolean is no offset", R"([{"text":"a","start":true,"end":1}])", "x", std::nullopt},
        {"not JSON", "Sure! Here you go", "x", std::nullopt},
        {"a scalar", R"("a")", "x", std::nullopt},
        {"the input's lines", R"(["line one","line two","line three"])", threeLines, std::nullopt},
        {"two-line input, no line rule", R"(["first take","second take"])", "alpha\nbeta", Choices{{"first take", 0, 10}, {"second take", 0, 10}}},
        {"lines of an unrelated input", R"(["p","q","r"])", "one\ntwo\nthree\nfour", std::nullopt},
        {"choices holding line breaks", R"(["p\nq","r"])", "one\ntwo\nthree", Choices{{"p\nq", 0, 13}, {"r", 0, 13}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PromptOutputParser::parseMultipleChoicesStructured(c.reply, c.input), c.choices) << c.name;
}

TEST(PromptOutputParserTest, PlainChoices) {
    EXPECT_EQ(PromptOutputParser::parseMultipleChoices(R"([" a ", "", "b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(PromptOutputParser::parseMultipleChoices(R"([{"text":"a","start":0,"end":1}])"), std::nullopt);
    // Token overlap of 0.9 or more with the input counts as a line split.
    EXPECT_EQ(PromptOutputParser::parseMultipleChoices(R"(["a b c d e f g h i j", "k"])", "a b c d e f g h i j k"), std::nullopt);
    EXPECT_EQ(PromptOutputParser::parseMultipleChoices(R"(["a b c", "a b d"])", "a b c"),
              (std::vector<std::string>{"a b c", "a b d"}));
}

}  // namespace
}  // namespace sonatra
