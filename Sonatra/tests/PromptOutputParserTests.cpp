#include <sonatra/PromptOutputParser.h>

#include <gtest/gtest.h>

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
    EXPECT_EQ(PromptOutputParser::stripInvisibleCharacters("\u200BH\u200Ci\u200D\uFEFF "), "Hi ");
    EXPECT_EQ(PromptOutputParser::stripInvisibleCharacters("a\u2060b\u00ADc"), "a\u2060b\u00ADc");
}

}  // namespace
}  // namespace sonatra
