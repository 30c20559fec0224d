#pragma once

// What the French, Italian and Spanish processors share: the pattern passes run in order, then
// the cardinal pass over the text's words, with each language's number-word test and reader.
#include "ReplaceRegex.h"
#include "WordTokens.h"

#include <base/Regex.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace normalith::romance {

// The value of a phrase of number words as written, or none when it is not one number.
using NumberReader = std::function<std::optional<double>(std::string_view phrase)>;
// Whether a word, in any case, may belong to a number phrase.
using NumberWordTest = std::function<bool(std::string_view word)>;

struct PatternPass {
    base::Regex pattern;  // case-insensitive
    ReplaceBlock block;
    // A part of every match (its keyword) that needs no text before it. A text without one
    // is not searched with `pattern`, whose runs of words would cost a scan from every word.
    base::Regex keyword;
};

// What a language gives the frame.
struct Language {
    std::u32string_view wordCharacters;  // beside letters, marks and digits
    NumberWordTest isNumberWord;
    NumberReader read;
    std::unordered_set<std::string> articleWords;  // never a number on their own
};

class RomanceFrame {
public:
    RomanceFrame(Language language, std::vector<PatternPass> patternPasses);

    // The pattern passes in order, each on the output of the one before, then the cardinal pass.
    std::string normalize(std::string_view text) const;
    // Runs of number words parted by single spaces, each written as its number where the
    // reader reads it; otherwise the run's first word stays and the scan goes on after it. A
    // run of numerals alone stays as written.
    std::string processCardinals(std::string_view text) const;
    Tokens tokenize(std::string_view text) const;

private:
    Language language_;
    std::vector<PatternPass> patternPasses_;
};

// Compiled once, ignoring letter case («Euros», «HEURES», «Mars»).
base::Regex romancePattern(const std::string& pattern);

// A word such as "3-4" or "-5" is no number word in any of the languages: read piece by
// piece it would be a sum ("7", "5").
bool holdsDigitAndHyphen(std::string_view word);

// The words of a text parted by " ", empty pieces dropped.
std::vector<std::string> spaceSeparatedPieces(std::string_view text);

// Adds up the values of a number phrase, piece by piece: 100 multiplies the group being read,
// larger multipliers close it (1 when empty) into the total. Within a group, each value must be
// smaller than the one before it, else the pieces are several numbers («deux trois»), not one.
class NumberAccumulator {
public:
    // False when the value does not continue the number.
    [[nodiscard]] bool addValue(double value);
    void addMultiplier(double multiplier);
    double value() const { return total_ + current_; }

private:
    double total_ = 0;
    double current_ = 0;
    std::optional<double> previous_;  // the last value since the last multiplier
};

// The value of the pieces of a phrase, each a table word or a numeral; none when one is
// neither, when they are several numbers, or when there are no pieces.
std::optional<double> readTableWords(const std::vector<std::string>& pieces, const std::unordered_map<std::string, double>& numberWords,
                                     const std::unordered_map<std::string, double>& multipliers);

}  // namespace normalith::romance
