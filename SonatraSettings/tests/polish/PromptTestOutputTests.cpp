/*
 * Checks how a test run's answer is sorted into multiple choice, plain text or unrecognizable
 * output. classifyOutput gets the raw answer and, if known, the input that was sent, because an
 * array of strings may be one answer split into lines and not a set of choices. The second test
 * pins down the word comparison behind that decision.
 */
#include <sonatrasettings/polish/PromptTestOutput.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using Choices = std::vector<std::string>;

TEST(PromptTestOutputTest, ClassifiesAnswersAgainstTheSentInput) {
    // One line that shares no word with the choices below, so neither the line count nor the words
    // can turn an array into a split answer.
    const std::string sentence = "Please fix my text.";
    // Shares no words with the entries either, which leaves the line count alone to decide.
    const std::string threeLines = "first line here\nsecond one\nthird";
    struct Case {
        const char* label;
        std::string output;
        // Without an input there is nothing to compare, so three entries remain three choices.
        std::optional<std::string> input;
        TestResultType result;
    };
    // Choices need a valid JSON array of strings with at least one entry left after trimming;
    // other arrays stay plain text exactly as received. For three input lines, two to four entries
    // count as a split answer and five do not, that is, a difference of one is tolerated. Two
    // input lines are too few for this rule. CRLF, NEL and LINE SEPARATOR must count as line
    // breaks, or the two entries there would pass as choices. A line feed inside an entry speaks
    // against a split by lines.
    const Case cases[] = {
        {"a fenced array with a language tag", "```json\n[\"Alpha\", \"Beta\"]\n```", sentence,
         TestResultType::multipleChoice({"Alpha", "Beta"})},
        {"elements trimmed, blank ones dropped", R"([" A ", "", "B"])", sentence, TestResultType::multipleChoice({"A", "B"})},
        {"only blank strings", R"(["  ", ""])", sentence, TestResultType::plainText(R"(["  ", ""])")},
        {"a single entry", R"(["Only"])", sentence, TestResultType::multipleChoice({"Only"})},
        {"numbers", "[1, 2]", sentence, TestResultType::plainText("[1, 2]")},
        {"objects", R"([{"a": "b"}])", sentence, TestResultType::plainText(R"([{"a": "b"}])")},
        {"the input's words in other case and spacing", R"(["the quick", "Brown Fox"])", "The  Quick brown\tfox",
         TestResultType::plainText(R"(["the quick", "Brown Fox"])")},
        {"two entries for three input lines", R"(["uno", "dos"])", threeLines, TestResultType::plainText(R"(["uno", "dos"])")},
        {"three entries for three input lines", R"(["uno", "dos", "tres"])", threeLines,
         TestResultType::plainText(R"(["uno", "dos", "tres"])")},
        {"four entries for three input lines", R"(["a", "b", "c", "d"])", threeLines,
         TestResultType::plainText(R"(["a", "b", "c", "d"])")},
        {"five entries for three input lines", R"(["a", "b", "c", "d", "e"])", threeLines,
         TestResultType::multipleChoice({"a", "b", "c", "d", "e"})},
        {"two entries for a two-line input", R"(["uno", "dos"])", "one\ntwo", TestResultType::multipleChoice({"uno", "dos"})},
        {"lines broken by CRLF, NEL and LINE SEPARATOR", R"(["uno", "dos"])", "one\r\ntwo\u0085three\u2028",
         TestResultType::plainText(R"(["uno", "dos"])")},
        {"an entry holding a line feed", R"(["a\nb", "c"])", threeLines, TestResultType::multipleChoice({"a\nb", "c"})},
        {"no input", R"(["a", "b", "c"])", std::nullopt, TestResultType::multipleChoice({"a", "b", "c"})},
        {"a JSON object, whitespace kept", "  {\"a\": 1}\n", sentence, TestResultType::unrecognizable("  {\"a\": 1}\n")},
        {"an element", "<p>hi</p>", sentence, TestResultType::unrecognizable("<p>hi</p>")},
        {"a code fence inside", "Use ```x``` here", sentence, TestResultType::unrecognizable("Use ```x``` here")},
        {"a fenced array on one line", "```[\"a\", \"b\"]```", sentence, TestResultType::unrecognizable("```[\"a\", \"b\"]```")},
        {"plain text, untrimmed", " Fixed text. ", sentence, TestResultType::plainText(" Fixed text. ")},
        {"a trailing comma", R"(["a", "b",])", sentence, TestResultType::plainText(R"(["a", "b",])")},
        {"a comment", "[\"a\", /* no */ \"b\"]", sentence, TestResultType::plainText("[\"a\", /* no */ \"b\"]")},
        {"single quotes", "['a', 'b']", sentence, TestResultType::plainText("['a', 'b']")},
        {"a lone surrogate escape", R"(["\ud800", "b"])", sentence, TestResultType::plainText(R"(["\ud800", "b"])")},
        {"a number element", R"(["a", 2])", sentence, TestResultType::plainText(R"(["a", 2])")},
        {"an object of strings", R"({"a": "b"})", sentence, TestResultType::unrecognizable(R"({"a": "b"})")},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyOutput(c.output, c.input), c.result) << c.label;
}

TEST(PromptTestOutputTest, ALineSplitNeedsTwoChoicesAndNineTenthsOfTheWords) {
    // Ten distinct words against nine of them: 9 / 10 is one answer; 8 / 10 is not.
    const std::string input = "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10";
    // The words of all choices are pooled: five and four just reach the limit, five and three miss
    // it. The input is a single line, so the line count plays no part.
    EXPECT_TRUE(looksLikeLineSplitOfSingleAnswer({"w1 w2 w3 w4 w5", "w6 w7 w8 w9"}, input));
    EXPECT_FALSE(looksLikeLineSplitOfSingleAnswer({"w1 w2 w3 w4 w5", "w6 w7 w8"}, input));
    // The words match completely here, so only the number of choices can make this false.
    EXPECT_FALSE(looksLikeLineSplitOfSingleAnswer({input}, input)) << "one choice";
    EXPECT_FALSE(looksLikeLineSplitOfSingleAnswer({"a", "b"}, " \n ")) << "a blank input compares no words";
}

}  // namespace
}  // namespace sonatrasettings
