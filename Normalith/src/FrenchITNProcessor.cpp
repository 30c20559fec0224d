/*
 * Reads French number words with a table of values and a table of multipliers, and leaves the
 * rewriting of a text to a shared frame. The constructor fills the tables and builds the frame
 * from two callbacks, one that tells whether a word can belong to a number and one that gives a
 * phrase its value, along with a list of passes. normalize then only calls the frame.
 */
#include <normalith/FrenchITNProcessor.h>

#include "Numerals.h"
#include "RomanceFrame.h"
#include "RomancePasses.h"
#include "RomanceReading.h"
#include "Substrings.h"

#include <base/Text.h>

#include <algorithm>

namespace normalith {
namespace romance {

std::string preprocessCompounds(std::string_view text) {
    // The order counts. "quatre-vingts" goes before "quatre-vingt", which would leave a stray "s",
    // and "-" before " et ", so that "vingt-et-un" becomes "vingt et un" and then "vingt un".
    // "quatre-vingt-dix" ends as "quatrevingt dix", which looks up 80 and 10 where the plain words
    // would be 4, 20 and 10.
    static constexpr std::pair<std::string_view, std::string_view> rewrites[] = {
        {"quatre-vingts", "quatrevingt"}, {"quatre-vingt", "quatrevingt"}, {"quatre vingts", "quatrevingt"},
        {"quatre vingt", "quatrevingt"},  {"soixante-dix", "soixantedix"}, {"soixante dix", "soixantedix"},
        {"-", " "},                       {" et ", " "},
    };
    std::string s = base::lowercased(text);
    for (const auto& [target, replacement] : rewrites) s = replacingOccurrences(std::move(s), target, replacement);
    return s;
}

bool isNumberKeyword(const FrenchITNProcessor& french, std::string_view word) {
    // "10-12" is refused here, before the hyphens are dropped and it turns into "1012".
    if (holdsDigitAndHyphen(word)) return false;
    std::string c = base::lowercased(word);
    std::erase(c, '-');
    // Without its "s", "quatrevingts" matches the table word "quatrevingt"; the unstripped form is
    // tried too, as "trois" would become "troi".
    std::string b = c;
    std::erase(b, 's');
    const auto isTableWord = [&](const std::string& w) { return french.numberWords.contains(w) || french.multipliers.contains(w); };
    return isTableWord(c) || isTableWord(b) || c == "et" || c == "point" || c == "moins" || c == "plus" || numeralValue(c);
}

std::optional<double> parseFrenchNumber(const FrenchITNProcessor& french, std::string_view text) {
    const auto words = spaceSeparatedPieces(text);
    // Checked on the raw text, because preprocessCompounds would split "10-12" into two words.
    if (std::any_of(words.begin(), words.end(), [](const std::string& w) { return holdsDigitAndHyphen(w); })) return std::nullopt;
    return readTableWords(spaceSeparatedPieces(preprocessCompounds(text)), french.numberWords, french.multipliers);
}

}  // namespace romance

FrenchITNProcessor::FrenchITNProcessor()
    : numberWords({{"zéro", 0},         {"un", 1},         {"une", 1},         {"deux", 2},        {"trois", 3},      {"quatre", 4},
                   {"cinq", 5},         {"six", 6},        {"sept", 7},        {"huit", 8},        {"neuf", 9},       {"dix", 10},
                   {"onze", 11},        {"douze", 12},     {"treize", 13},     {"quatorze", 14},   {"quinze", 15},    {"seize", 16},
                   {"dix-sept", 17},    {"dix-huit", 18},  {"dix-neuf", 19},   {"vingt", 20},      {"trente", 30},    {"quarante", 40},
                   {"cinquante", 50},   {"soixante", 60},  {"soixantedix", 70}, {"septante", 70},  {"quatrevingt", 80}, {"nonante", 90}}),
      multipliers({{"cent", 100},
                   {"cents", 100},
                   {"mille", 1000},
                   {"million", 1e6},
                   {"millions", 1e6},
                   {"milliard", 1e9},
                   {"milliards", 1e9}}),
      months({"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"}),
      articleWords({"un", "une", "uns", "unes"}) {
    // The callbacks hold this, so the processor must stay at its address as long as the frame uses
    // them.
    const romance::NumberReader read = [this](std::string_view phrase) { return romance::parseFrenchNumber(*this, phrase); };
    frame_ = std::make_unique<const romance::RomanceFrame>(
        romance::Language{romance::frenchWordCharacters, [this](std::string_view word) { return romance::isNumberKeyword(*this, word); },
                          read, articleWords},
        romance::frenchPasses(read, months));
}

FrenchITNProcessor::~FrenchITNProcessor() = default;

std::string FrenchITNProcessor::normalize(std::string_view text) const { return frame_->normalize(text); }

}  // namespace normalith
