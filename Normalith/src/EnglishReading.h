#pragma once

// How the English processor reads spoken numbers, amounts, dates and clock times off its tokens.
// Every operation is pure over the processor's tables.
#include "EnglishTokens.h"

#include <normalith/EnglishITNProcessor.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith::english {

// What a matcher makes of the tokens at its start: the written form and how many tokens, word
// and other, it replaces (at least 1).
struct TokenMatch {
    std::string text;
    std::size_t consumedCount = 0;

    bool operator==(const TokenMatch&) const = default;
};

using Words = std::vector<std::string>;

// Number words, multipliers, "and", "point", "minus", "plus", "oh", "o" and numerals.
bool isNumberKeyword(const EnglishITNProcessor& english, std::string_view word);
// Whether a word can be read as part of a number, as it stands or without the punctuation at its
// ends, which the reading drops («'five'»).
bool mayBeReadAsNumber(const EnglishITNProcessor& english, std::string_view word);
// A number word, a multiplier or a numeral: a word that holds a value.
bool isNumberBearing(const EnglishITNProcessor& english, std::string_view lowerWord);

// The words of the number at `index`, each separated from the next by exactly one space and
// ending after an ordinal. "and" is taken only between a multiplier and a further number word.
Tokens collectNumberTokens(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index);
// As collectNumberTokens, also taking currency and percent words (and "and" after a currency
// word), and not ending at an ordinal.
Tokens collectNumberAndUnitTokens(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index);

// The value of spoken number words («two thousand and five», «nineteen eighty four», «three
// point one four»); none when a word before "point" is not part of a number. No words give 0.
std::optional<double> parseEnglishNumber(const EnglishITNProcessor& english, const Words& words);

// Two or more words, each a digit word ("zero", "oh", "o", "one" to "nine") or an integer word:
// a number read digit by digit («five five five one two three four»).
bool isDigitSequence(const Words& lowerWords);
// The digit of a digit word, or the decimal form of an integer word; none for any other word.
std::optional<std::string> digitOf(const std::string& lowerWord);

// The integer part with its English suffix ("1st", "22nd", "113th"); none out of integer range.
std::optional<std::string> formatOrdinal(double value);

// Digits, numbers, percentages, ordinals and money («ten dollars and fifty cents» is «$10.50»).
std::optional<TokenMatch> tryMatchNumberGroup(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index);
// «may fifth twenty twenty» is «May 5 2020», «the fifth of may» is «5 May».
std::optional<TokenMatch> tryMatchDate(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start);
// «quarter past three» is «03:15», «seven oh five pm» is «07:05 p.m.».
std::optional<TokenMatch> tryMatchTime(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start);

// The texts of the tokens.
Words textsOf(const Tokens& tokens);
// The value truncated toward zero, in decimal, zero-padded to `minimumDigits`; none when it
// does not fit a signed 64-bit integer.
std::optional<std::string> integerText(double value, int minimumDigits = 1);

}  // namespace normalith::english
