/*
 * Writes a run of number words, with the currency or percent words in it, as one piece of text.
 * tryMatchNumberGroup collects the run, sets units and sign aside and then takes one of two ways:
 * a run made up of digit words is written digit by digit, while another is read as one value and
 * given its symbol or suffix by writtenQuantity. If a step cannot read or write the run, the
 * result is none and no token is consumed.
 */
#include "EnglishReading.h"
#include "FormatDouble.h"
#include "Numerals.h"

#include <base/Text.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace normalith::english {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> digitWords = {{
    {"zero", "0"}, {"oh", "0"}, {"o", "0"}, {"one", "1"}, {"two", "2"}, {"three", "3"},
    {"four", "4"}, {"five", "5"}, {"six", "6"}, {"seven", "7"}, {"eight", "8"}, {"nine", "9"},
}};
// These stay as words behind the digits. «hundred» and «thousand» are not among them, so they are
// multiplied out: «five thousand» is written in digits alone.
constexpr std::array<std::string_view, 6> scaleWords = {"million", "billion", "trillion", "quadrillion", "quintillion", "sextillion"};

bool isScaleWord(const std::string& lowerWord) {
    return std::find(scaleWords.begin(), scaleWords.end(), lowerWord) != scaleWords.end();
}

// The neighbour may be a separator, hence the trimming: one that holds a full stop and spaces
// counts as numeric.
bool isNumericNeighbour(const EnglishITNProcessor& english, const Token& token) {
    const std::string text = base::trimmed(token.text);
    return text == "." || numeralValue(text) || english.numberWords.contains(base::lowercased(text));
}

// A lone small number word («I have five apples») stays in words unless a number stands beside it.
bool passesSingleWordTest(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index, const std::string& w) {
    // Ordinals, multipliers and numerals pass on their own, so a single «fifth» becomes "5th".
    const bool needsNeighbour = w == "o" || w == "oh" || (english.numberWords.contains(w) && !english.ordinalWords.contains(w));
    if (!needsNeighbour) return true;
    return (index >= 1 && isNumericNeighbour(english, tokens[index - 1])) ||
           (index + 1 < tokens.size() && isNumericNeighbour(english, tokens[index + 1]));
}

Words without(const Words& words, auto excluded) {
    Words kept;
    std::copy_if(words.begin(), words.end(), std::back_inserter(kept), [&](const std::string& w) { return !excluded(w); });
    return kept;
}

// «twenty five» is "25"; «two point five billion» is "2.5 billion". None for a scale word with
// nothing before it («million») and for a value that cannot be written.
std::optional<std::string> digitsOf(const EnglishITNProcessor& english, const Words& numberList, double value) {
    // Only a closing scale word is kept as a word. «two million five» ends in «five» and is
    // written from its full value, 2000005.
    if (numberList.empty() || !isScaleWord(numberList.back())) return formatDouble(value);
    const Words head(numberList.begin(), numberList.end() - 1);
    if (head.empty()) return std::nullopt;
    const auto headValue = parseEnglishNumber(english, head);
    if (!headValue) return formatDouble(value);
    const auto digits = formatDouble(*headValue);
    return digits ? std::optional(*digits + " " + numberList.back()) : std::nullopt;
}

// «ten dollars and fifty cents» is "$10.50"; cents that cannot be read are left out.
std::optional<std::string> dollarForm(const EnglishITNProcessor& english, const Words& lowerWords) {
    // The caller has already found «dollar» or «dollars» in the list, so the search ends on a
    // word. Otherwise at + 1 below would lie beyond the end.
    auto at = std::find(lowerWords.begin(), lowerWords.end(), "dollars");
    if (at == lowerWords.end()) at = std::find(lowerWords.begin(), lowerWords.end(), "dollar");
    const auto isAnd = [](const std::string& w) { return w == "and"; };
    const Words whole = without(Words(lowerWords.begin(), at), isAnd);
    const Words cents = without(Words(at + 1, lowerWords.end()), [](const std::string& w) { return w == "and" || w == "cents" || w == "cent"; });

    const auto dollars = parseEnglishNumber(english, whole);
    if (!dollars) return std::nullopt;
    const auto digits = digitsOf(english, whole, *dollars);
    if (!digits) return std::nullopt;
    std::string text = "$" + *digits;
    if (cents.empty()) return text;
    const auto centValue = parseEnglishNumber(english, cents);
    // Two digits at least, so that «five cents» adds ".05" and not ".5".
    if (const auto centDigits = centValue ? integerText(*centValue, 2) : std::nullopt) text += "." + *centDigits;
    return text;
}

// A group that is not a digit sequence, by its kind: money by its first currency word, else a
// percentage, an ordinal or a plain number.
std::optional<std::string> writtenQuantity(const EnglishITNProcessor& english, const Words& lowerWords, const Words& numberList,
                                           const std::string& sign, double value) {
    // The sign goes before the currency symbol: «minus five yen» has the body "5" and becomes
    // "-¥5". A body of none stays none.
    const auto withSign = [&](std::string_view before, const std::optional<std::string>& body, std::string_view after = "") {
        return body ? std::optional(sign + std::string(before) + *body + std::string(after)) : std::nullopt;
    };
    const auto digits = [&] { return digitsOf(english, numberList, value); };
    const auto currency = std::find_if(lowerWords.begin(), lowerWords.end(), [&](const auto& w) { return english.currencyKeywords.contains(w); });
    if (currency == lowerWords.end()) {
        if (std::any_of(lowerWords.begin(), lowerWords.end(), [&](const auto& w) { return english.percentKeywords.contains(w); })) {
            return withSign("", digits(), "%");
        }
        // The last word decides, since only the end of a spoken ordinal has the ordinal form:
        // «twenty fifth» is "25th".
        if (english.ordinalWords.contains(lowerWords.back())) return withSign("", formatOrdinal(value));
        return withSign("", digits());
    }
    if (currency->starts_with("dollar")) return dollarForm(english, lowerWords);
    // Padded to two digits, «five cents» is "$0.05".
    if (currency->starts_with("cent")) return withSign("$0.", integerText(value, 2));
    if (*currency == "yen") return withSign("\u00A5", digits());
    if (*currency == "won") return withSign("\u20A9", digits());
    return withSign("", digits(), " yuan");
}

}  // namespace

// None tells isDigitSequence that the word is no digit, and one such word rules out the whole run
// as a digit sequence.
std::optional<std::string> digitOf(const std::string& lowerWord) {
    for (const auto& [word, digit] : digitWords) {
        if (word == lowerWord) return std::string(digit);
    }
    return integerWordDecimal(lowerWord);
}

// As one value «one two three» would be paired like the halves of a year and come to 303; as a
// digit sequence it is "1 2 3". A single word is no sequence and is read as a value.
bool isDigitSequence(const Words& lowerWords) {
    return lowerWords.size() > 1 && std::all_of(lowerWords.begin(), lowerWords.end(), [](const auto& w) { return digitOf(w).has_value(); });
}

std::optional<TokenMatch> tryMatchNumberGroup(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t index) {
    const Tokens group = collectNumberAndUnitTokens(english, tokens, index);
    if (group.empty()) return std::nullopt;
    // Three words span five tokens, counting the two separators between them. Those are consumed
    // too, and the written text brings its own spaces.
    const std::size_t consumedCount = 2 * group.size() - 1;
    Words lowerWords;
    for (const auto& token : group) lowerWords.push_back(base::lowercased(token.text));
    if (group.size() == 1 && !passesSingleWordTest(english, tokens, index, lowerWords[0])) return std::nullopt;

    // lowerWords keeps the units, because writtenQuantity chooses the form by them; only the list
    // that is read as a value loses them.
    Words numberList = without(lowerWords, [&](const std::string& w) {
        return english.currencyKeywords.contains(w) || english.percentKeywords.contains(w) || w == "and";
    });

    std::string sign;
    // Only a sign at the front is taken off. It must go before the digit test and the value
    // reading, since neither has a meaning for it.
    if (!numberList.empty() && (numberList.front() == "minus" || numberList.front() == "plus")) {
        sign = numberList.front() == "minus" ? "-" : "+";
        numberList.erase(numberList.begin());
    }
    // «plus four four one two three» is the digits of a number with its sign, not a sum.
    if (isDigitSequence(numberList)) {
        std::string digits = sign;
        for (std::size_t i = 0; i < numberList.size(); ++i) digits += (i == 0 ? "" : " ") + *digitOf(numberList[i]);
        return TokenMatch{digits, consumedCount};
    }
    // «point» alone would be read as 0, so without this test «the point is» would come out with a
    // 0 in it.
    if (std::none_of(numberList.begin(), numberList.end(), [&](const auto& w) { return isNumberBearing(english, w); })) return std::nullopt;
    const auto value = parseEnglishNumber(english, numberList);
    if (!value) return std::nullopt;

    const auto text = writtenQuantity(english, lowerWords, numberList, sign, *value);
    if (!text) return std::nullopt;
    return TokenMatch{*text, consumedCount};
}

}  // namespace normalith::english
