/*
 * Rewrites a text in two stages: the pattern passes, then a scan over tokens that replaces runs of
 * number words with digits. The scan asks the language's reader for the value of each run. The
 * accumulator and table reader at the end are building blocks for such a reader, turning the
 * pieces of a phrase into one sum or refusing them.
 */
#include "RomanceFrame.h"

#include "FormatDouble.h"
#include "Numerals.h"

#include <base/Text.h>

#include <algorithm>

namespace normalith::romance {

RomanceFrame::RomanceFrame(Language language, std::vector<PatternPass> patternPasses)
    : language_(std::move(language)), patternPasses_(std::move(patternPasses)) {}

std::string RomanceFrame::normalize(std::string_view text) const {
    std::string result(text);
    for (const auto& pass : patternPasses_) {
        // The keyword is looked for in the text as rewritten so far, so an earlier pass can add or
        // remove what a later one needs.
        if (pass.keyword.contains(result)) result = replaceRegex(result, pass.pattern, pass.block);
    }
    return processCardinals(result);
}

Tokens RomanceFrame::tokenize(std::string_view text) const { return normalith::tokenize(text, language_.wordCharacters); }

std::string RomanceFrame::processCardinals(std::string_view text) const {
    const Tokens tokens = tokenize(text);
    std::vector<bool> numberWord(tokens.size());
    // Tested once up front, because a run that fails to read is scanned again from its second
    // word.
    for (std::size_t i = 0; i < tokens.size(); ++i) numberWord[i] = tokens[i].isWord && language_.isNumberWord(tokens[i].text);

    std::string result;
    for (std::size_t i = 0; i < tokens.size();) {
        if (!numberWord[i]) {
            result += tokens[i++].text;
            continue;
        }
        std::size_t last = i;
        std::string phrase = tokens[i].text;
        // Words sit two tokens apart with a single space token between them, hence the steps of
        // two; any other separator ends the run.
        while (isSpaceSeparator(tokens, last + 1) && last + 2 < tokens.size() && numberWord[last + 2]) {
            last += 2;
            phrase += " " + tokens[last].text;
        }
        const bool loneArticle = last == i && language_.articleWords.contains(base::lowercased(tokens[i].text));
        // Numerals alone are written already, some by a pass before («las 10:05»): read again
        // they would lose their zeros.
        bool onlyNumerals = true;
        for (std::size_t w = i; w <= last && onlyNumerals; w += 2) onlyNumerals = numeralValue(tokens[w].text).has_value();
        const auto value = loneArticle || onlyNumerals ? std::nullopt : language_.read(phrase);
        const auto written = value ? formatDouble(*value) : std::nullopt;
        if (!written) {
            // Only the first word is given up, so a number that starts later in the same run can
            // still be read.
            result += tokens[i++].text;
            continue;
        }
        result += *written;
        i = last + 1;
    }
    return result;
}

base::Regex romancePattern(const std::string& pattern) { return base::Regex(pattern, base::Regex::Options{.caseInsensitive = true}); }

bool holdsDigitAndHyphen(std::string_view word) {
    return word.find('-') != std::string_view::npos && std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> spaceSeparatedPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at <= text.size();) {
        // Taking the smaller of the two turns npos into the text's length; npos + 1 would wrap to
        // 0 and the loop would start over.
        const std::size_t space = std::min(text.find(' ', at), text.size());
        if (space > at) pieces.emplace_back(text.substr(at, space - at));
        at = space + 1;
    }
    return pieces;
}

bool NumberAccumulator::addValue(double value) {
    // 20 then 2 makes 22, while 2 then 3, or an equal value, is refused and leaves the sum as it
    // was.
    if (previous_ && value >= *previous_) return false;
    previous_ = value;
    current_ += value;
    return true;
}

void NumberAccumulator::addMultiplier(double multiplier) {
    // Values after a multiplier start a new descending order, so in 2, 100, 3, 1000, 4 the 3 may
    // follow the 2. The group grows 2, 200, 203, the 1000 moves 203000 into the total, and the 4
    // makes 203004.
    previous_.reset();
    if (multiplier == 100) {
        current_ = current_ == 0 ? 100 : current_ * 100;
        return;
    }
    total_ += (current_ == 0 ? 1 : current_) * multiplier;
    current_ = 0;
}

std::optional<double> readTableWords(const std::vector<std::string>& pieces, const std::unordered_map<std::string, double>& numberWords,
                                     const std::unordered_map<std::string, double>& multipliers) {
    if (pieces.empty()) return std::nullopt;
    NumberAccumulator number;
    for (const auto& piece : pieces) {
        // Multipliers are looked up first, so a piece found in both tables multiplies. Lookups are
        // exact, so the pieces must come in the same letter case as the tables' keys.
        if (const auto multiplier = multipliers.find(piece); multiplier != multipliers.end()) {
            number.addMultiplier(multiplier->second);
            continue;
        }
        const auto word = numberWords.find(piece);
        const auto value = word != numberWords.end() ? std::optional(word->second) : numeralValue(piece);
        if (!value || !number.addValue(*value)) return std::nullopt;
    }
    return number.value();
}

}  // namespace normalith::romance
