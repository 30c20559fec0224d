/*
 * Exercises the English reading layer from the bottom up: splitting text into tokens, recognising
 * and collecting number words, turning words into a value, and writing ordinals. The checks walk
 * tables or lists of inputs with non-fatal expectations, so one run reports every failing row.
 * Collection is tested on tokenized text and a token index, while the value tests skip collection
 * and hand the word tokens straight to the parser. One shared processor supplies the vocabulary
 * wherever a function needs it.
 */
#include "EnglishReading.h"
#include "Numerals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace normalith::english {
namespace {

// Built on the first call and then reused; the const reference lets tests share it without one
// changing what another sees.
const EnglishITNProcessor& processor() {
    static const EnglishITNProcessor english;
    return english;
}

// Keeps the word tokens in order and drops the separators, so the parser gets four words for
// "three point one four" and cannot tell a comma from a blank.
Words wordsOf(const std::string& spoken) {
    Words words;
    for (const auto& token : tokenize(spoken)) {
        if (token.isWord) words.push_back(token.text);
    }
    return words;
}

// Joins words and separators with nothing added, so equality with the source shows that tokenize
// lost, altered or reordered nothing.
std::string concatenated(const Tokens& tokens) {
    std::string text;
    for (const auto& token : tokens) text += token.text;
    return text;
}

TEST(EnglishTokensTest, SplitsIntoWordAndOtherRuns) {
    struct Case {
        std::string text;
        Tokens tokens;
    };
    // Hyphens, apostrophes, "&" and a leading minus stay inside a word, but a full stop does not:
    // "3.5" gives three tokens. Neighbouring separators merge into one token, as ", " does.
    const std::vector<Case> cases = {
        {"", {}},
        {"Hello, world!", {{"Hello", true}, {", ", false}, {"world", true}, {"!", false}}},
        {"twenty-five rock'n'roll AT&T 3rd -5", {{"twenty-five", true}, {" ", false}, {"rock'n'roll", true}, {" ", false},
                                                 {"AT&T", true}, {" ", false}, {"3rd", true}, {" ", false}, {"-5", true}}},
        {"3.5", {{"3", true}, {".", false}, {"5", true}}},
        {"five \n", {{"five", true}, {" \n", false}}},
        {"cafe\u0301 ok", {{"cafe\u0301", true}, {" ", false}, {"ok", true}}},  // a combining mark stays with its letter
        {"hi \U0001F44D\U0001F3FD yo", {{"hi", true}, {" \U0001F44D\U0001F3FD ", false}, {"yo", true}}},
        {"\u4E94\u5341", {{"\u4E94\u5341", true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(tokenize(c.text), c.tokens) << c.text;
}

TEST(EnglishTokensTest, TokensConcatenateToTheTextAndAlternate) {
    // Texts with awkward boundaries: CRLF pairs, letters under one or two combining marks, an
    // emoji sequence held together by zero-width joiners, and separators at either end.
    const std::vector<std::string> texts = {
        "ten dollars and fifty cents", "the fifth of may, twenty twenty", "call 5 5 5 1 2 3 4\r\nthanks",
        "e\u0301te\u0301 \u00E9t\u00E9", "\U0001F468\u200D\U0001F469\u200D\U0001F467 family", "\r\n\r\n", "a\u0308\u0301-b",
        "quarter past three a m.", "+44   555-123-4567", " leading and trailing ", "\t\ttabs\tonly",
    };
    for (const auto& text : texts) {
        const Tokens tokens = tokenize(text);
        EXPECT_EQ(concatenated(tokens), text);
        // Neighbours of different kinds mean each run is as long as it can be. Starting at 1 also
        // skips texts with a single token.
        for (std::size_t i = 1; i < tokens.size(); ++i) EXPECT_NE(tokens[i].isWord, tokens[i - 1].isWord) << text;
        // An empty token would not show in the joined text, so it is ruled out separately.
        for (const auto& token : tokens) EXPECT_FALSE(token.text.empty()) << text;
    }
}

TEST(EnglishNumberReadingTest, NumeralsAndIntegerWords) {
    EXPECT_EQ(numeralValue("5"), 5);
    EXPECT_EQ(numeralValue("-5"), -5);
    EXPECT_EQ(numeralValue("1e3"), 1000);
    EXPECT_EQ(numeralValue("0x10"), 16);
    // The whole word must be a finite numeral: a leading blank, trailing letters or a lone sign
    // fail, and so does 1e999, which is beyond the range of a double.
    for (const char* word : {"", " 5", "inf", "Infinity", "nan", "NaN", "1e999", "5x", "e", "-"}) {
        EXPECT_FALSE(numeralValue(word)) << word;
    }
    // The result is decimal text in one normal form: no plus sign, no leading zeros and no
    // negative zero.
    EXPECT_EQ(integerWordDecimal("+7"), "7");
    EXPECT_EQ(integerWordDecimal("007"), "7");
    EXPECT_EQ(integerWordDecimal("-3"), "-3");
    EXPECT_EQ(integerWordDecimal("-0"), "0");
    EXPECT_EQ(integerWordDecimal("-9223372036854775808"), "-9223372036854775808");
    // 9223372036854775808 is one more than a signed 64-bit integer can hold, whereas its negative,
    // checked above, just fits. Digits of other scripts are refused here.
    for (const char* word : {"", "+", "1.5", "1e3", "9223372036854775808", "\u0665"}) EXPECT_FALSE(integerWordDecimal(word)) << word;
}

TEST(EnglishNumberReadingTest, NumberKeywords) {
    for (const char* word : {"Twenty", "AND", "o", "oh", "point", "minus", "plus", "42", "1e3", "nineth", "sextillion"}) {
        EXPECT_TRUE(isNumberKeyword(processor(), word)) << word;
    }
    for (const char* word : {"dollars", "percent", "a", "twenty-five", "nan", "Infinity", "inf"}) {
        EXPECT_FALSE(isNumberKeyword(processor(), word)) << word;
    }
}

TEST(EnglishNumberReadingTest, CollectsTheWordsOfOneNumber) {
    struct Case {
        std::string text;
        std::size_t index;
        Words collected;
    };
    // The index counts separators too: in "a hundred and you" token 2 is "hundred". A comma or a
    // double blank ends the number, "and" is kept only where a number continues through it, and an
    // index past the end collects nothing.
    const std::vector<Case> cases = {
        {"twenty first of may", 0, {"twenty", "first"}},
        {"five,six", 0, {"five"}},
        {"twenty  five", 0, {"twenty"}},
        {"one hundred and five", 0, {"one", "hundred", "and", "five"}},
        {"two thousand and 5 apples", 0, {"two", "thousand", "and", "5"}},
        {"thirty and forty", 0, {"thirty"}},
        {"a hundred and you", 2, {"hundred"}},
        {"and five", 0, {}},
        {"Five Dollars", 0, {"Five"}},
        {"five", 9, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textsOf(collectNumberTokens(processor(), tokenize(c.text), c.index)), c.collected) << c.text;
    }
    // With units allowed, "and" may also link two amounts, and the closing full stop is left out.
    EXPECT_EQ(textsOf(collectNumberAndUnitTokens(processor(), tokenize("ten dollars and fifty cents."), 0)),
              (Words{"ten", "dollars", "and", "fifty", "cents"}));
    EXPECT_EQ(textsOf(collectNumberAndUnitTokens(processor(), tokenize("twenty first percent"), 0)),
              (Words{"twenty", "first", "percent"}));
}

TEST(EnglishNumberReadingTest, ReadsSpokenNumbers) {
    struct Case {
        std::string spoken;
        std::optional<double> value;
    };
    // No words read as 0, which differs from nullopt, the result for words that form no number.
    // Year pairs are scaled rather than added: "nineteen eighty four" is 19 * 100 + 84 = 1984.
    const std::vector<Case> cases = {
        {"", 0},
        {"twenty five", 25},
        {"one hundred and five", 105},
        {"two thousand and five", 2005},
        {"two thousand twenty four", 2024},
        {"nineteen eighty four", 1984},
        {"twenty twenty", 2020},
        {"nineteen hundred", 1900},
        {"one oh one", 101},
        {"one two three", 303},
        {"three two one", 6},
        {"five hundred thousand", 500000},
        {"a million", std::nullopt},
        {"million", 1e6},
        {"three point one four", 3.14},
        {"point five", 0.5},
        {"five point", 5},
        {"two point five million", 2.5},
        {"point oh five", 0.05},
        // The spoken digits, not a sum with its rounding error (1 + 0.84 is 1.8399999999999999)
        {"one point eight four", 1.84},
        {"four point six nine", 4.69},
        {"two thousand point five six", 2000.56},
        {"-5 point five", -5.5},
        {"5", 5},
        {"2 thousand", 2000},
        {"-5", -5},
        {"five minus", std::nullopt},
        {"Twenty First", 21},
    };
    // The doubles are compared exactly, without tolerance, so a sum that is off in its last bit
    // fails.
    for (const auto& c : cases) EXPECT_EQ(parseEnglishNumber(processor(), wordsOf(c.spoken)), c.value) << c.spoken;
    EXPECT_EQ(parseEnglishNumber(processor(), {"five,"}), 5);  // punctuation at the edges is not part of the word
}

TEST(EnglishNumberReadingTest, OrdinalSuffixes) {
    // 11, 12 and 13 take "th", also after a hundred, as in 111. The fraction is cut off, not
    // rounded: 21.7 gives "21st", where rounding would give "22nd".
    const std::vector<std::pair<double, std::string>> cases = {
        {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
        {22, "22nd"}, {101, "101st"}, {111, "111th"}, {113, "113th"}, {21.7, "21st"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatOrdinal(value), text) << value;
    // 1e21 lies far beyond the 64-bit integer range and yields no text.
    EXPECT_FALSE(formatOrdinal(1e21));
}

}  // namespace
}  // namespace normalith::english
