#include "ConverterStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hanzary {
namespace {

// "e" with a combining acute accent, and the composed "é".
constexpr const char* decomposedE = "e\xCC\x81";
constexpr const char* composedE = "\xC3\xA9";
// The angstrom sign, whose canonical form is "Å".
constexpr const char* angstromSign = "\xE2\x84\xAB";
constexpr const char* aWithRing = "\xC3\x85";

TEST(ConverterStepTest, LongestMatchFromTheLeft) {
    struct Case {
        const char* label;
        std::vector<Dictionary> dicts;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"an earlier dictionary wins over a longer key in a later one", {{{"a", "x"}}, {{"ab", "y"}}}, "ab", "xb"},
        {"the longest key of one dictionary wins", {{{"a", "x"}, {"ab", "y"}}}, "abc", "yc"},
        {"no backtracking", {{{"ab", "y"}}}, "aab", "ay"},
        {"a replacement is not converted again", {{{"a", "b"}, {"b", "c"}}}, "a", "b"},
        {"no dictionaries", {}, "abc", "abc"},
        {"only empty dictionaries", {{}, {}}, "abc", "abc"},
        {"a three-character key at the end", {{{"abc", "z"}}}, "xabc", "xz"},
        {"a key longer than the rest of the text", {{{"abc", "z"}}}, "xab", "xab"},
        {"multi-byte characters", {{{"头发", "頭髮"}, {"发", "發"}}}, "头发发", "頭髮發"},
        {"a base and its combining mark are one character", {{{"e", "x"}}}, decomposedE, decomposedE},
        {"decomposed input matches a composed key", {{{composedE, "x"}}}, std::string("a") + decomposedE, "ax"},
        {"a singleton matches its canonical form", {{{aWithRing, "x"}}}, angstromSign, "x"},
        {"unmatched text comes back as it came", {{{"b", "x"}}}, std::string(decomposedE) + angstromSign + "b",
         std::string(decomposedE) + angstromSign + "x"},
        {"empty text", {{{"a", "x"}}}, "", ""},
        {"CR LF is one character", {{{"\r", "x"}}}, "a\r\nb\r", "a\r\nbx"},
        {"a key of CR LF", {{{"\r\n", "x"}}}, "a\r\n", "ax"},
        {"a stray byte is a character of its own", {{{"b", "x"}}}, "\xFF" "b\xFF", "\xFF" "x\xFF"},
        {"a Hangul syllable of jamo is one character", {{{"\u1100", "x"}}}, "\u1100\u1161\u1100", "\u1100\u1161x"},
        {"a prefix of a longer key that is no key", {{{"abc", "z"}, {"a", "x"}}}, "abd", "xbd"},
        {"an empty key matches nothing", {{{"", "x"}, {"a", "y"}}}, "ab", "yb"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConverterStep(c.dicts).convert(c.input), c.expected) << c.label;
}

// Far more beginnings of keys than keys: the table grows while the dictionary is filled.
TEST(ConverterStepTest, EveryKeyOfALargeDictionaryIsFound) {
    Dictionary dictionary;
    std::string text, expected;
    for (int i = 0; i < 500; ++i) {
        const std::string key = "key number " + std::to_string(i) + ";";
        dictionary.insertOrAssign(key, std::to_string(i) + ";");
        text += key;
        expected += std::to_string(i) + ";";
    }
    dictionary.insertOrAssign("key number 7;", "seven;");
    expected.replace(expected.find("7;"), 2, "seven;");
    EXPECT_EQ(dictionary.size(), 500u);
    EXPECT_EQ(ConverterStep({dictionary}).convert(text), expected);
}

TEST(ConverterStepTest, LongestKeysAreCountedInCharacters) {
    const ConverterStep step({{}, {{"a", "x"}, {"abc", "y"}}, {{"头发", "頭髮"}, {composedE, "x"}}});
    EXPECT_EQ(step.maxKeyLengths(), (std::vector<std::size_t>{0, 3, 2}));
}

}  // namespace
}  // namespace hanzary
