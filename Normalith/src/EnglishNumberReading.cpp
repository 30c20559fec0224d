/*
 * Collects runs of number words from the tokens and computes their value. The collecting functions
 * decide how far a run reaches, and parseEnglishNumber then goes through its words once, keeping a
 * closed sum in total and the part still being built in current, with the digits after «point»
 * gathered as text. The keyword tests decide which words may stand in a run, and the formatting
 * helpers write whole numbers and ordinals.
 */
#include "DigitString.h"
#include "EnglishReading.h"
#include "FormatDouble.h"
#include "Numerals.h"

#include <base/Text.h>

#include <unicode/uchar.h>

#include <cmath>

namespace normalith::english {
namespace {

// These words may stand in a run but do not make it a number: isNumberKeyword accepts them,
// isNumberBearing does not.
bool isFiller(std::string_view lowerWord) {
    return lowerWord == "and" || lowerWord == "point" || lowerWord == "minus" || lowerWord == "plus" || lowerWord == "oh" ||
           lowerWord == "o";
}

bool isPunctuation(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0; }

// The word without punctuation (general category P) at either end.
std::string_view withoutEdgePunctuation(std::string_view word) { return base::trimmedWhere(word, isPunctuation); }

// A signed numeral keeps its sign, though "-" is punctuation that the reading trims.
std::optional<double> numeralOf(const std::string& word, const std::string& trimmedWord) {
    const auto value = numeralValue(word);
    return value ? value : numeralValue(trimmedWord);
}

// Tens and units («twenty five»), a further number after a units word or a hundreds
// («one hundred five»), else a year-style pair («nineteen eighty»).
void combine(double value, double& total, double& current) {
    // «twenty five» takes the first branch, 20 + 5. «one hundred five» takes the second, since 100
    // is greater than 5, and gives 105. A current of 0 also goes to the second and simply becomes
    // the value.
    const double c = current;
    if (c > 0 && c < 100 && std::fmod(c, 10) == 0 && value < 10) {
        current = c + value;
    } else if ((c < 10 || c >= 100 || value < 10) && (c <= 0 || c > value)) {
        current = c + value;
    } else {
        // The first half counts hundreds: «nineteen eighty» puts 1900 into total and leaves 80 in
        // current, together 1980.
        total += c * 100;
        current = value;
    }
}

void applyMultiplier(double multiplier, double& total, double& current) {
    // «hundred» scales only the part still open, so a larger multiplier can follow it: «one
    // hundred thousand» is 100 and then 100000. A multiplier with no number before it counts as
    // one of its kind.
    if (multiplier == 100) {
        current = current == 0 ? 100 : current * 100;
    } else {
        // Closes the part: «two thousand three hundred» moves 2000 into total and starts again at
        // 0, so that «hundred» multiplies the 3 alone and the sum is 2300.
        total += current == 0 ? multiplier : multiplier * current;
        current = 0;
    }
}

// The digits that a word after "point" adds; none for a word that adds nothing.
std::optional<std::string> fractionDigits(const EnglishITNProcessor& english, const std::string& w) {
    if (auto number = english.numberWords.find(w); number != english.numberWords.end()) return integerText(number->second);
    if (auto decimal = integerWordDecimal(w)) return decimal;
    if (w == "oh" || w == "o" || w == "zero") return "0";
    return std::nullopt;
}

// Gathers the words from index on, in their original spelling, up to the first that does not fit.
// With units, currency and percent words belong to the run as well.
Tokens collect(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index, bool withUnits) {
    Tokens words;
    std::string previous;
    for (std::size_t i = index; i < tokens.size() && tokens[i].isWord;) {
        const std::string w = base::lowercased(tokens[i].text);
        const bool isUnit = withUnits && (english.currencyKeywords.contains(w) || english.percentKeywords.contains(w));
        if (w == "and") {
            // «and» joins only behind a multiplier or, with units, a currency word: «one hundred
            // and five» is one run, «five and six» are two.
            const bool joinsFrom = english.multipliers.contains(previous) || (withUnits && english.currencyKeywords.contains(previous));
            // A number must follow as well, or the run would swallow the «and» of «one hundred and
            // more».
            const bool joinsTo = isSpaceSeparator(tokens, i + 1) && i + 2 < tokens.size() && tokens[i + 2].isWord &&
                                 isNumberBearing(english, lowerAt(tokens, i + 2));
            if (!joinsFrom || !joinsTo) break;
        } else if (!isUnit && !isNumberKeyword(english, w)) {
            break;
        }
        words.push_back({tokens[i].text, true});
        previous = w;
        i = nextWord(tokens, i);
        // Without units the run serves dates, where the words after an ordinal day belong to the
        // year.
        if (!withUnits && english.ordinalWords.contains(w)) break;
    }
    return words;
}

// isNumberKeyword of a word in lower case already.
bool isLowerNumberKeyword(const EnglishITNProcessor& english, const std::string& w) {
    return english.numberWords.contains(w) || english.multipliers.contains(w) || isFiller(w) || numeralValue(w).has_value();
}

}  // namespace

bool isNumberKeyword(const EnglishITNProcessor& english, std::string_view word) { return isLowerNumberKeyword(english, base::lowercased(word)); }

// More lenient than isNumberKeyword: «five,» passes here because the word is tried again without
// its outer punctuation.
bool mayBeReadAsNumber(const EnglishITNProcessor& english, std::string_view word) {
    const std::string lower = base::lowercased(word);
    if (isLowerNumberKeyword(english, lower)) return true;
    const std::string_view trimmed = withoutEdgePunctuation(lower);
    return trimmed.size() != lower.size() && isLowerNumberKeyword(english, std::string(trimmed));
}

// The word must be in lower case already, as it is looked up unchanged.
bool isNumberBearing(const EnglishITNProcessor& english, std::string_view lowerWord) {
    const std::string w(lowerWord);
    return english.numberWords.contains(w) || english.multipliers.contains(w) || numeralValue(w).has_value();
}

Tokens collectNumberTokens(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index) {
    return collect(english, tokens, index, false);
}

Tokens collectNumberAndUnitTokens(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index) {
    return collect(english, tokens, index, true);
}

// None as soon as a word before «point» has no meaning in a number; after «point» such a word is
// passed over. An empty list reads as 0, not as none, which is why numberAt and
// tryMatchNumberGroup look for a number-bearing word beforehand.
std::optional<double> parseEnglishNumber(const EnglishITNProcessor& english, const Words& words) {
    double total = 0;
    double current = 0;
    bool inFraction = false;
    std::string fraction;
    for (const auto& word : words) {
        const std::string lower = base::lowercased(word);
        const std::string w(withoutEdgePunctuation(lower));
        if (w == "and") continue;
        if (w == "point") {
            inFraction = true;
        } else if (inFraction) {
            // A scale word adds no digits here: «two point five billion» reads as 2.5, and
            // digitsOf writes the «billion» behind it.
            if (auto digits = fractionDigits(english, w)) fraction += *digits;
        } else if (auto multiplier = english.multipliers.find(w); multiplier != english.multipliers.end()) {
            applyMultiplier(multiplier->second, total, current);
        } else if (auto number = english.numberWords.find(w); number != english.numberWords.end()) {
            combine(number->second, total, current);
        } else if (w == "o" || w == "oh") {
            continue;
        } else if (auto numeral = numeralOf(lower, w)) {
            combine(*numeral, total, current);
        } else {
            return std::nullopt;
        }
    }
    // A «point» with no digits after it changes nothing: «three point» is 3.
    if (!inFraction || fraction.empty()) return total + current;
    // The spoken digits as one decimal; a whole part that is no integer (a numeral «2.5») adds.
    if (const auto decimal = readDecimal(total + current, fraction)) return decimal;
    // More fraction digits than readDecimal accepts also end up here.
    const auto part = numeralValue("0." + fraction);
    return total + current + part.value_or(0);
}

std::optional<std::string> formatOrdinal(double value) {
    // A fraction is cut off, and a value that exactInteger cannot give as an integer has no
    // ordinal.
    const auto integer = exactInteger(std::trunc(value));
    if (!integer) return std::nullopt;
    const std::int64_t k = *integer;
    const char* suffix = "th";
    // The last two digits are checked first: 112 is "112th", though it ends in 2, while 102 is
    // "102nd" and 21 is "21st".
    if (k % 100 != 11 && k % 100 != 12 && k % 100 != 13) {
        if (k % 10 == 1) suffix = "st";
        if (k % 10 == 2) suffix = "nd";
        if (k % 10 == 3) suffix = "rd";
    }
    return std::to_string(k) + suffix;
}

Words textsOf(const Tokens& tokens) {
    Words texts;
    texts.reserve(tokens.size());
    for (const auto& token : tokens) texts.push_back(token.text);
    return texts;
}

// Cuts the fraction off instead of rounding, so 2.9 gives "2"; infinity and NaN give none. With
// minimumDigits of 2, 5 becomes "05".
std::optional<std::string> integerText(double value, int minimumDigits) {
    return std::isfinite(value) ? formatInteger(std::trunc(value), minimumDigits) : std::nullopt;
}

}  // namespace normalith::english
