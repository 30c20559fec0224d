/*
 * Turns spoken English numbers, dates and times into written form. normalize runs two text passes
 * over the whole input, cuts the result into words and separators and walks them from left to
 * right, replacing each stretch that a matcher recognises and copying the rest; a last pass
 * formats telephone numbers in the output. The tables filled in the constructor are the ones the
 * matchers and the number reading look words up in, all in lower case.
 */
#include <normalith/EnglishITNProcessor.h>

#include "EnglishReading.h"
#include "EnglishTextPasses.h"

#include <base/Text.h>

#include <algorithm>

namespace normalith {
namespace {

using english::Tokens;

// Ordinals share the values of their cardinals, so «twenty fifth» adds up to 25 just like «twenty
// five»; the set of ordinals() tells the two kinds apart.
EnglishITNProcessor::ValueTable cardinalsAndOrdinals() {
    return {
        {"zero", 0},        {"one", 1},         {"two", 2},          {"three", 3},        {"four", 4},         {"five", 5},
        {"six", 6},         {"seven", 7},       {"eight", 8},        {"nine", 9},         {"ten", 10},         {"eleven", 11},
        {"twelve", 12},     {"thirteen", 13},   {"fourteen", 14},    {"fifteen", 15},     {"sixteen", 16},     {"seventeen", 17},
        {"eighteen", 18},   {"nineteen", 19},   {"twenty", 20},      {"thirty", 30},      {"forty", 40},       {"fifty", 50},
        {"sixty", 60},      {"seventy", 70},    {"eighty", 80},      {"ninety", 90},      {"first", 1},        {"second", 2},
        {"third", 3},       {"fourth", 4},      {"fifth", 5},        {"sixth", 6},        {"seventh", 7},      {"eighth", 8},
        {"ninth", 9},       {"nineth", 9},      {"tenth", 10},       {"eleventh", 11},    {"twelfth", 12},     {"thirteenth", 13},
        {"fourteenth", 14}, {"fifteenth", 15},  {"sixteenth", 16},   {"seventeenth", 17}, {"eighteenth", 18},  {"nineteenth", 19},
        {"twentieth", 20},  {"thirtieth", 30},  {"fortieth", 40},    {"fiftieth", 50},    {"sixtieth", 60},    {"seventieth", 70},
        {"eightieth", 80},  {"ninetieth", 90},
    };
}

// Each word here must also have a value in the table above: a run of number words is collected by
// that table and would otherwise stop before the ordinal.
EnglishITNProcessor::WordSet ordinals() {
    return {"first",      "second",      "third",      "fourth",     "fifth",     "sixth",     "seventh",
            "eighth",     "ninth",       "nineth",     "tenth",      "eleventh",  "twelfth",   "thirteenth",
            "fourteenth", "fifteenth",   "sixteenth",  "seventeenth", "eighteenth", "nineteenth", "twentieth",
            "thirtieth",  "fortieth",    "fiftieth",   "sixtieth",   "seventieth", "eightieth", "ninetieth"};
}

}  // namespace

EnglishITNProcessor::EnglishITNProcessor()
    : numberWords(cardinalsAndOrdinals()),
      multipliers({{"hundred", 100},
                   {"thousand", 1000},
                   {"million", 1e6},
                   {"billion", 1e9},
                   {"trillion", 1e12},
                   {"quadrillion", 1e15},
                   {"quintillion", 1e18},
                   {"sextillion", 1e21}}),
      ordinalWords(ordinals()),
      months({"january", "february", "march", "april", "may", "june", "july", "august", "september", "october", "november",
              "december"}),
      currencyKeywords({"dollar", "dollars", "cent", "cents", "yen", "won", "yuan"}),
      percentKeywords({"percent", "percentage"}),
      textPasses_(std::make_shared<const EnglishTextPasses>()) {}

EnglishITNProcessor::~EnglishITNProcessor() = default;

std::string EnglishITNProcessor::normalize(std::string_view text) const {
    // The electronic pass runs first, on the text as it came in; the digit words are prepared in
    // its result.
    const std::string prepared = textPasses_->preprocessDigitWords(textPasses_->preprocessElectronic(text));
    const Tokens tokens = english::tokenize(prepared);
    std::string output;
    for (std::size_t i = 0; i < tokens.size();) {
        const auto& token = tokens[i];
        if (!token.isWord) {
            output += token.text;
            ++i;
            continue;
        }
        const std::string w = base::lowercased(token.text);
        std::optional<english::TokenMatch> match;
        // A date begins with «the» or a month, so other words skip that attempt. Time goes before
        // the number group, which would otherwise claim a leading number word.
        if (w == "the" || std::find(months.begin(), months.end(), w) != months.end()) match = english::tryMatchDate(*this, tokens, i);
        if (!match) match = english::tryMatchTime(*this, tokens, i);
        if (!match && english::isNumberKeyword(*this, w)) match = english::tryMatchNumberGroup(*this, tokens, i);
        if (match) {
            output += match->text;
            // A match must cover at least one token, or the loop would not advance.
            i += match->consumedCount;
        } else {
            output += token.text;
            ++i;
        }
    }
    // Runs on the output because spoken digits are there only once the matchers have written them.
    return textPasses_->formatTelephone(output);
}

}  // namespace normalith
