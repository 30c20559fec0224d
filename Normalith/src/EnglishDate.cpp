/*
 * Recognises a spoken date at a token position and returns its written form with the number of
 * tokens it covers. tryMatchDate chooses between month first and day first, and both paths read
 * the day and the year through numberAt, which reports where its words end so that the next part
 * is looked for from there. Positions count separators as well as words, so neighbouring words lie
 * two apart.
 */
#include "EnglishReading.h"

#include <base/Text.h>

#include <algorithm>
#include <cctype>

namespace normalith::english {
namespace {

// The number words at `position` and their value, when they hold a number-bearing word (so
// «and» or «oh» alone read nothing).
struct NumberAt {
    Tokens words;
    double value = 0;
    std::size_t last = 0;  // the position of the last word
};

// Gives none as well past the end or on a separator, so a caller may probe behind the day without
// a bounds check.
std::optional<NumberAt> numberAt(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t position) {
    if (position >= tokens.size() || !tokens[position].isWord) return std::nullopt;
    // The run ends after an ordinal, which keeps «fifth» apart from a following «twenty twenty».
    Tokens words = collectNumberTokens(english, tokens, position);
    if (std::none_of(words.begin(), words.end(), [&](const Token& t) { return isNumberBearing(english, base::lowercased(t.text)); })) {
        return std::nullopt;
    }
    const auto value = parseEnglishNumber(english, textsOf(words));
    if (!value) return std::nullopt;
    // Two words from position 4 stand at 4 and 6: 4 + 2 * 2 - 2 is 6.
    const std::size_t last = position + 2 * words.size() - 2;
    return NumberAt{std::move(words), *value, last};
}

bool isMonth(const EnglishITNProcessor& english, const std::string& lowerWord) {
    return std::find(english.months.begin(), english.months.end(), lowerWord) != english.months.end();
}

std::string monthText(const std::string& lowerMonth) {
    std::string text = lowerMonth;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

bool isAcceptedYear(const NumberAt& year) {
    const double y = year.value;
    // 2020 and 85 count as years, 5 does not; «hundred» or «thousand» among the words admits a
    // value outside both ranges.
    return (y >= 1000 && y <= 3000) || (y >= 10 && y <= 99) ||
           std::any_of(year.words.begin(), year.words.end(), [](const Token& t) { return t.text == "hundred" || t.text == "thousand"; });
}

std::optional<TokenMatch> joined(std::initializer_list<std::optional<std::string>> parts, std::size_t start, std::size_t last) {
    std::string text;
    for (const auto& part : parts) {
        if (!part) return std::nullopt;
        text += (text.empty() ? "" : " ") + *part;
    }
    return TokenMatch{text, last - start + 1};
}

// «may fifth twenty twenty»; the modal «may» opens a date only before an ordinal day.
std::optional<TokenMatch> monthFirst(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start, std::size_t m) {
    const std::string month = lowerAt(tokens, m);
    const auto day = numberAt(english, tokens, nextWord(tokens, m));
    if (!day) return std::nullopt;
    if (month == "may" && !english.ordinalWords.contains(lowerAt(tokens, day->last))) return std::nullopt;
    // A number that is no day is still written after the month: «march twenty twenty» reads as
    // 2020 and gives "March 2020".
    if (day->value < 1 || day->value > 31) return joined({monthText(month), integerText(day->value)}, start, day->last);

    const auto year = numberAt(english, tokens, day->last + 2);
    if (year && isAcceptedYear(*year)) {
        return joined({monthText(month), integerText(day->value), integerText(year->value)}, start, year->last);
    }
    return joined({monthText(month), integerText(day->value)}, start, day->last);
}

// «the fifth of may nineteen ninety»: "of" and the month each behind one separator.
std::optional<TokenMatch> dayFirst(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start, std::size_t m) {
    const auto day = numberAt(english, tokens, m);
    if (!day || day->value < 1 || day->value > 31) return std::nullopt;
    if (lowerAt(tokens, day->last + 2) != "of" || !isSpaceSeparator(tokens, day->last + 3)) return std::nullopt;
    const std::size_t monthAt = day->last + 4;
    const std::string month = lowerAt(tokens, monthAt);
    if (!isMonth(english, month)) return std::nullopt;
    // «the fifth of may nineteen ninety» has the day at 2, the month at 6 and the year from 8 to
    // 10, so 11 tokens become "5 May 1990".
    const auto year = isSpaceSeparator(tokens, monthAt + 1) ? numberAt(english, tokens, monthAt + 2) : std::nullopt;
    if (year) return joined({integerText(day->value), monthText(month), integerText(year->value)}, start, year->last);
    return joined({integerText(day->value), monthText(month)}, start, monthAt);
}

}  // namespace

// A leading «the» belongs to the match and is dropped from the text. Without it no day-first date
// is recognised, so «fifth of may» is none here.
std::optional<TokenMatch> tryMatchDate(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start) {
    const bool sawThe = lowerAt(tokens, start) == "the";
    if (sawThe && !isSpaceSeparator(tokens, start + 1)) return std::nullopt;
    const std::size_t m = sawThe ? start + 2 : start;
    if (m >= tokens.size()) return std::nullopt;
    if (isMonth(english, lowerAt(tokens, m))) return monthFirst(english, tokens, start, m);
    if (sawThe) return dayFirst(english, tokens, start, m);
    return std::nullopt;
}

}  // namespace normalith::english
