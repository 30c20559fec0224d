/*
 * Reads Italian numbers, which are often written as one word, by cutting each word into known
 * pieces and feeding these to an accumulator. decomposeItalianWord does the cutting both for the
 * test whether a word belongs to a number and for the reading of a phrase. It relies on
 * sortedTokens being ordered longest first, which the constructor sees to before it builds the
 * frame. normalize passes the text to that frame, which is given the two callbacks and a list of
 * passes.
 */
#include <normalith/ItalianITNProcessor.h>

#include "Numerals.h"
#include "RomanceFrame.h"
#include "RomancePasses.h"
#include "RomanceReading.h"

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace normalith {
namespace {

using Piece = ItalianITNProcessor::NumberPiece;

// The length is counted in characters, so "tré" ranks with "tre" although it has more bytes, and
// pieces of equal length keep their table order.
std::vector<Piece> longestFirst(std::vector<Piece> pieces) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return base::graphemeCount(a.word) > base::graphemeCount(b.word); });
    return pieces;
}

// A digit or any other character with a numeric value, or a point.
bool isNumeralCharacter(std::string_view character) {
    if (character == ".") return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(character.data());
    int32_t i = 0;
    UChar32 c;
    // Only the first code point is looked at; ill-formed UTF-8 makes c negative, which the return
    // line refuses.
    U8_NEXT(bytes, i, static_cast<int32_t>(character.size()), c);
    return c >= 0 && u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
}

}  // namespace

namespace romance {

// Cuts from left to right, taking the longest piece that fits and never going back, and gives none
// as soon as some part is neither a piece nor a numeral. "duecentotre" gives 2, the multiplier 100
// and 3; "2mila" gives 2 and the multiplier 1000.
std::optional<NumberPieces> decomposeItalianWord(const ItalianITNProcessor& italian, std::string_view word) {
    const std::string rest = base::lowercased(word);
    const auto boundaries = base::graphemeBoundaries(rest);
    // The boundaries include both 0 and the length of the word, so there is one more of them than
    // characters.
    const std::size_t count = boundaries.size() - 1;  // characters
    const auto characterAt = [&](std::size_t k) { return std::string_view(rest).substr(boundaries[k], boundaries[k + 1] - boundaries[k]); };
    // Turns a byte offset back into a character index, or gives none inside a character, so that a
    // piece cannot match when a combining accent follows its last letter.
    const auto characterEndingAt = [&](std::size_t offset) -> std::optional<std::size_t> {
        const auto found = std::lower_bound(boundaries.begin(), boundaries.end(), offset);
        if (found == boundaries.end() || *found != offset) return std::nullopt;
        return static_cast<std::size_t>(found - boundaries.begin());
    };
    NumberPieces parts;
    for (std::size_t k = 0; k < count;) {
        const std::size_t at = boundaries[k];
        const std::string_view tail = std::string_view(rest).substr(at);
        std::optional<std::size_t> next;
        // The predicate also sets next; the search stops at the match, so next then belongs to the
        // piece found.
        const auto piece = std::find_if(italian.sortedTokens.begin(), italian.sortedTokens.end(), [&](const Piece& p) {
            return tail.starts_with(p.word) && (next = characterEndingAt(at + p.word.size()));
        });
        if (piece != italian.sortedTokens.end()) {
            parts.emplace_back(piece->value, piece->isMultiplier);
            k = *next;
            continue;
        }
        // A numeral: digits first, then digits and points («12», «2.5»).
        if (characterAt(k) == ".") return std::nullopt;
        std::size_t end = k;
        while (end < count && isNumeralCharacter(characterAt(end))) ++end;
        // An empty run means a character that fits neither case, and it refuses the whole word.
        const auto value = end > k ? numeralValue(std::string_view(rest).substr(at, boundaries[end] - at)) : std::nullopt;
        if (!value) return std::nullopt;
        parts.emplace_back(*value, false);
        k = end;
    }
    return parts;
}

bool isItalianNumberWord(const ItalianITNProcessor& italian, std::string_view word) {
    if (holdsDigitAndHyphen(word)) return false;
    const std::string w = base::lowercased(word);
    // "virgola", "meno" and "più" pass this test only; parseItalianNumber has no pieces for them
    // and gives none for a phrase that holds one.
    return decomposeItalianWord(italian, w) || w == "virgola" || w == "meno" || w == "più" || numeralValue(w);
}

std::optional<double> parseItalianNumber(const ItalianITNProcessor& italian, std::string_view text) {
    const auto words = spaceSeparatedPieces(base::trimmed(base::lowercased(text)));
    if (words.empty()) return std::nullopt;
    // One accumulator runs across the words, so "due mila" and "duemila" feed it the same values.
    NumberAccumulator number;
    for (const auto& word : words) {
        const auto pieces = decomposeItalianWord(italian, word);
        if (!pieces) return std::nullopt;
        for (const auto& [value, isMultiplier] : *pieces) {
            if (isMultiplier) {
                number.addMultiplier(value);
            } else if (!number.addValue(value)) {
                return std::nullopt;
            }
        }
    }
    return number.value();
}

}  // namespace romance

// Stems such as "cinquant" serve words that drop a vowel: "cinquantuno" is cut into "cinquant" and
// "uno". "cinquanta" must be tried before the stem, or "cinquantadue" would leave "adue".
// sortedTokens is made from tokensList and so has to be declared after it in the class.
ItalianITNProcessor::ItalianITNProcessor()
    : tokensList({{"diciassette", 17, false}, {"quattordici", 14, false}, {"diciannove", 19, false}, {"miliardi", 1e9, true},
                  {"miliardo", 1e9, true},    {"cinquanta", 50, false},   {"quaranta", 40, false},   {"sessanta", 60, false},
                  {"settanta", 70, false},    {"diciotto", 18, false},    {"quindici", 15, false},   {"cinquant", 50, false},
                  {"milioni", 1e6, true},     {"milione", 1e6, true},     {"tredici", 13, false},    {"quarant", 40, false},
                  {"sessant", 60, false},     {"settant", 70, false},     {"quattro", 4, false},     {"novanta", 90, false},
                  {"ottanta", 80, false},     {"undici", 11, false},      {"dodici", 12, false},     {"sedici", 16, false},
                  {"trenta", 30, false},      {"novant", 90, false},      {"ottant", 80, false},     {"cinque", 5, false},
                  {"dieci", 10, false},       {"venti", 20, false},       {"cento", 100, true},      {"centi", 100, true},
                  {"mille", 1000, true},      {"trent", 30, false},       {"sette", 7, false},       {"vent", 20, false},
                  {"mila", 1000, true},       {"zero", 0, false},         {"due", 2, false},         {"tre", 3, false},
                  {"tré", 3, false},          {"sei", 6, false},          {"uno", 1, false},         {"una", 1, false},
                  {"un", 1, false},           {"otto", 8, false},         {"nove", 9, false}}),
      sortedTokens(longestFirst(tokensList)),
      months({"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre",
              "dicembre"}),
      articleWords({"un", "uno", "una"}) {
    const romance::NumberReader read = [this](std::string_view phrase) { return romance::parseItalianNumber(*this, phrase); };
    frame_ = std::make_unique<const romance::RomanceFrame>(
        romance::Language{romance::italianWordCharacters, [this](std::string_view word) { return romance::isItalianNumberWord(*this, word); },
                          read, articleWords},
        romance::italianPasses(read, months));
}

ItalianITNProcessor::~ItalianITNProcessor() = default;

std::string ItalianITNProcessor::normalize(std::string_view text) const { return frame_->normalize(text); }

}  // namespace normalith
