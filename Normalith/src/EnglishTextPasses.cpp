#include "EnglishTextPasses.h"

#include "PassText.h"
#include "ReplaceRegex.h"

#include <base/Error.h>
#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace normalith {
namespace {

using base::Regex;
using base::RegexMatch;

const Regex::Options caseInsensitive{.caseInsensitive = true};

// Every occurrence from the start on, each replaced by what `rewrite` makes of it (none leaves
// it); the search resumes after the inserted text, so a pass ends even where a replacement
// equals its match. With `restart`, the search starts again at the replaced occurrence, which
// joins chains («1 dot 2 dot 3»); for the patterns given, no occurrence can begin before it
// that did not already, so this is the same as starting again at the beginning of the text.
// An occurrence that splits a character stays. A search that ICU gives up ends the pass.
template <typename Rewrite>
void replaceEach(std::string& text, const Regex& pattern, const Cue& cue, Rewrite rewrite, bool restart = false) {
    PassText pass(text);
    std::size_t from = 0;
    try {
        while (const auto window = pass.next(from, cue)) {
            const WorkingText& working = pass.working();
            const auto match = firstMatchIn(pattern, working.text(), *window);
            if (!match) {
                from = window->end;
                continue;
            }
            std::size_t resume = match->end > match->begin ? match->end : working.boundaryAfter(match->end);
            if (CharacterMatch(*match, working).maps) {
                if (const std::optional<std::string> replacement = rewrite(*match, working.text())) {
                    pass.replace(match->begin, match->end, *replacement);
                    resume = restart ? match->begin : match->begin + replacement->size();
                }
            }
            from = resume;
        }
    } catch (const base::Error&) {
    }
    if (std::optional<std::string> rewritten = pass.finished()) text = std::move(*rewritten);
}

void replaceEachWith(std::string& text, const Regex& pattern, const Cue& cue, const std::string& replacement) {
    replaceEach(text, pattern, cue, [&](const RegexMatch&, const std::string&) { return std::optional(replacement); });
}

// Every occurrence, found in the text as it stands, replaced; the text as it was when ICU gives
// a search up.
template <typename Rewrite>
void replaceAllFound(std::string& text, const Regex& pattern, const Cue& cue, Rewrite rewrite) {
    std::optional<WorkingText> working;  // made for the first occurrence
    std::string result;
    std::size_t copied = 0;
    try {
        for (auto window = nextWindow(text, 0, cue); window; window = nextWindow(text, window->end, cue)) {
            for (const auto& match : allMatchesIn(pattern, text, *window)) {
                if (!working) working.emplace(text);
                if (!CharacterMatch(match, *working).maps) continue;
                result.append(text, copied, match.begin - copied).append(rewrite(match));
                copied = match.end;
            }
        }
    } catch (const base::Error&) {
        return;
    }
    if (copied > 0) text = result.append(text, copied);
}

// The match with group `group` alone replaced.
std::string withGroupReplaced(const RegexMatch& match, std::size_t group, const std::string& replacement) {
    const auto& range = *match.groupRanges.at(group);
    const std::string& whole = match.text();
    return whole.substr(0, range.begin - match.begin) + replacement + whole.substr(range.end - match.begin);
}

std::string literal(std::string_view text) { return base::regexEscaped(text); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The cues of the passes. Most sentences lack the words of most passes, and looking for a word
// costs a fraction of a search. Only ASCII is judged, so every byte beyond it is a cue: there case
// folding reaches ASCII letters from others (the Kelvin sign folds to "k", the long s to "s"), and
// \d and \s match the digits and spaces of other scripts. The passes write ASCII.
bool beyondASCII(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The word, in any case of its letters.
Cue wordCue(std::string_view word) {  // lower case, ASCII
    return [word, first = word[0] | 0x20](std::string_view text, std::size_t from) {
        const auto sameLetters = [](char w, char c) { return asciiLower(c) == w; };
        for (std::size_t at = from; at < text.size(); ++at) {
            if (beyondASCII(text[at])) return at;
            if ((text[at] | 0x20) != first) continue;  // a letter's two cases and a few other bytes
            if (text.size() - at >= word.size() && std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(at), sameLetters))
                return at;
        }
        return std::string_view::npos;
    };
}

// A spoken zero: an "o" or "oh" that ends its word, after white space and a word that digits
// follow («five oh two», «plus oh one»), as both zero patterns need.
std::size_t spokenZeroCue(std::string_view text, std::size_t from) {
    static constexpr std::array<std::string_view, 13> before = {"one", "two",  "three", "four",   "five",   "six", "seven",
                                                                "eight", "nine", "zero", "double", "triple", "plus"};
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto endsWord = [&](std::size_t at) { return at >= text.size() || !isWordByte(text[at]); };
    for (std::size_t at = from; at < text.size(); ++at) {
        if (beyondASCII(text[at])) return at;
        if (at == from || asciiLower(text[at]) != 'o' || !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
        if (!endsWord(at + 1) && !(asciiLower(text[at + 1]) == 'h' && endsWord(at + 2))) continue;
        std::size_t end = at;
        while (end > from && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
        std::size_t begin = end;
        while (begin > from && isWordByte(text[begin - 1])) --begin;
        const std::string_view word = text.substr(begin, end - begin);
        const auto sameWord = [&](std::string_view candidate) {
            return candidate.size() == word.size() &&
                   std::equal(word.begin(), word.end(), candidate.begin(), [](char a, char b) { return asciiLower(a) == b; });
        };
        if (std::any_of(before.begin(), before.end(), sameWord)) return at;
    }
    return std::string_view::npos;
}

// Two digits parted by white space, as every run of digits to group holds.
std::size_t digitRunCue(std::string_view text, std::size_t from) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t at = from; at < text.size(); ++at) {
        if (beyondASCII(text[at])) return at;
        if (!isDigit(text[at]) || at + 1 >= text.size() || !std::isspace(static_cast<unsigned char>(text[at + 1]))) continue;
        std::size_t next = at + 1;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
        if (next < text.size() && isDigit(text[next])) return at;
    }
    return std::string_view::npos;
}

// A name spoken as words joined by «dot».
constexpr std::string_view dottedName = R"([a-zA-Z0-9]+(?:\s+dot\s+[a-zA-Z0-9]+)*)";
constexpr std::string_view digitOrNumber = "(one|two|three|four|five|six|seven|eight|nine|zero|double|triple|oh|o|\\d+)";

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether the word before `begin` or after `end` is part of an address or a number.
bool besideAddressOrNumber(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t before = begin;
    while (before > 0 && !isAsciiSpace(text[before - 1])) --before;
    std::size_t after = end;
    while (after < text.size() && !isAsciiSpace(text[after])) ++after;
    const auto marked = [](std::string_view word) { return word.find_first_of("0123456789./:@") != std::string_view::npos; };
    return marked(std::string_view(text).substr(before, begin - before)) || marked(std::string_view(text).substr(end, after - end));
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> doubleRows = {{
    {"double oh", "0 0"},    {"double o", "0 0"},     {"double zero", "0 0"},  {"double one", "1 1"},   {"double two", "2 2"},
    {"double three", "3 3"}, {"double four", "4 4"},  {"double five", "5 5"},  {"double six", "6 6"},   {"double seven", "7 7"},
    {"double eight", "8 8"}, {"double nine", "9 9"},  {"double ff", "f f"},
}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> tripleRows = {{
    {"triple zero", "0 0 0"},  {"triple oh", "0 0 0"},   {"triple o", "0 0 0"},     {"triple one", "1 1 1"},
    {"triple two", "2 2 2"},   {"triple three", "3 3 3"}, {"triple four", "4 4 4"}, {"triple five", "5 5 5"},
    {"triple six", "6 6 6"},   {"triple seven", "7 7 7"}, {"triple eight", "8 8 8"}, {"triple nine", "9 9 9"},
}};

// The "0" of «five oh two»: an "oh" or "o" after a digit word (and before one, for the first).
constexpr std::string_view zeroBetweenDigitsPattern =
    R"((?:\b(?:one|two|three|four|five|six|seven|eight|nine|zero|double|triple|plus)\b\s+)(oh|o)(?=\s+\b(?:one|two|three|four|five|six|seven|eight|nine|zero|double|triple)\b))";
// The "o" of «five o'clock» and «five o clock» is left for the time matcher.
constexpr std::string_view zeroAfterDigitPattern =
    R"((?:\b(?:one|two|three|four|five|six|seven|eight|nine|zero)\b\s+)(oh|o)\b(?!'clock\b)(?!\s+clock\b))";

// Where the 15 UTF-16 code units before `end` begin, moved forward to a character boundary.
std::size_t contextStart(const std::string& text, std::size_t end) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t position = static_cast<int32_t>(end);
    int units = 0;
    while (position > 0) {
        int32_t previous = position;
        UChar32 c;
        U8_PREV(bytes, 0, previous, c);
        const int width = c >= 0x10000 ? 2 : 1;
        if (units + width > 15) break;
        units += width;
        position = previous;
        if (units == 15) break;
    }
    const auto start = static_cast<std::size_t>(position);
    const std::string_view before = std::string_view(text).substr(0, end);
    return base::isGraphemeBoundary(before, start) ? start : base::graphemeBoundaryAfter(before, start);
}

bool onlyDecimalDigits(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return false;
    }
    return true;
}

// The digits cut into groups of the given sizes, joined by "-".
std::string grouped(const std::vector<std::string>& digits, std::initializer_list<std::size_t> sizes) {
    std::string text;
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        if (at > 0) text += "-";
        for (std::size_t i = 0; i < size; ++i) text += digits[at++];
    }
    return text;
}

std::string telephoneForm(const std::string& digits, bool afterSSN) {
    if (!onlyDecimalDigits(digits)) return digits;  // tabs or line breaks between the digits stay
    const auto characters = normalith::characters(digits);
    if (characters.size() == 9 && afterSSN) return grouped(characters, {3, 2, 4});
    if (characters.size() == 10) return grouped(characters, {3, 3, 4});
    if (characters.size() == 7) return grouped(characters, {3, 4});
    return digits;
}

EnglishTextPasses::RepeatTable repeatTable(auto rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string alternatives;
    std::vector<std::string> writtenForms;
    for (const auto& [key, written] : rows) {
        alternatives += (alternatives.empty() ? "" : "|") + ("(" + literal(key) + ")");
        writtenForms.emplace_back(written);
    }
    return {Regex("\\b(?:" + alternatives + ")\\b", caseInsensitive), writtenForms};
}

void expandRepeats(std::string& text, const auto& table, std::string_view word) {
    replaceEach(text, table.keys, wordCue(word), [&](const RegexMatch& match, const std::string&) -> std::optional<std::string> {
        for (std::size_t group = 1; group < match.groups.size(); ++group) {
            if (match.groups[group]) return table.writtenForms[group - 1];
        }
        return std::nullopt;
    });
}

using Rewrite = EnglishTextPasses::Rewrite;

std::vector<Rewrite> literalRewrites(std::initializer_list<std::pair<std::string_view, std::string_view>> rows) {
    std::vector<Rewrite> rewrites;
    for (const auto& [spoken, written] : rows) rewrites.push_back({std::string(spoken), Regex(literal(spoken), caseInsensitive), std::string(written)});
    return rewrites;
}

// A spelled-out scheme, with the spaces after it, so that the name follows it directly.
std::vector<Rewrite> schemeRewrites() {
    std::vector<Rewrite> rewrites;
    for (const auto& [spoken, written] : {std::pair{"h t t p colon slash slash", "http://"}, std::pair{"h t t p s colon slash slash", "https://"}}) {
        rewrites.push_back({spoken, Regex(literal(spoken) + "[ ]*", caseInsensitive), written});
    }
    return rewrites;
}

}  // namespace

EnglishTextPasses::EnglishTextPasses()
    : schemes(schemeRewrites()),
      email("\\b(" + std::string(dottedName) + ")\\s+at\\s+(" + std::string(dottedName) + ")\\s+dot\\s+([a-zA-Z]{2,})\\b", caseInsensitive),
      web("\\b(" + std::string(dottedName) + ")\\s+dot\\s+(com|org|net|edu|gov|io|ai|fr|sm)\\b", caseInsensitive),
      numberDot("\\b" + std::string(digitOrNumber) + "\\s+dot\\s+" + std::string(digitOrNumber) + "\\b", caseInsensitive),
      dotBetweenWords("\\s+dot\\s+", caseInsensitive),
      separatorWords(literalRewrites({{" hyphen ", "-"}, {" dash ", "-"}, {" slash ", "/"}, {" colon ", ":"}})),
      doubleTable(repeatTable(doubleRows)),
      tripleTable(repeatTable(tripleRows)),
      zeroBetweenDigits(zeroBetweenDigitsPattern, caseInsensitive),
      zeroAfterDigit(zeroAfterDigitPattern, caseInsensitive),
      zeroNextToDot(literalRewrites({{" oh dot ", " 0 dot "}, {" o dot ", " 0 dot "}, {" dot oh ", " dot 0 "}, {" dot o ", " dot 0 "}})),
      digitRun(R"(\b(\d)(?:\s+(\d))+\b)"),
      plusPrefix(R"(\+\s+(\d+))"),
      countryCode(R"(\+(\d{2})\s+(\d{3})-(\d{3})-(\d{4}))") {}

std::string EnglishTextPasses::preprocessElectronic(std::string_view input) const {
    std::string text(input);
    for (const auto& scheme : schemes) replaceEachWith(text, scheme.pattern, wordCue(scheme.spoken), scheme.written);
    const Cue dot = wordCue("dot");
    const auto dotted = [&](const std::optional<std::string>& name) {
        std::string joined = name.value_or("");
        replaceEachWith(joined, dotBetweenWords, dot, ".");
        return joined;
    };
    replaceAllFound(text, email, dot, [&](const RegexMatch& m) { return dotted(m.groups[1]) + "@" + dotted(m.groups[2]) + "." + *m.groups[3]; });
    replaceAllFound(text, web, dot, [&](const RegexMatch& m) { return dotted(m.groups[1]) + "." + *m.groups[2]; });
    replaceEach(
        text, numberDot, dot, [](const RegexMatch& m, const std::string&) { return std::optional(*m.groups[1] + "." + *m.groups[2]); }, true);
    for (const auto& separator : separatorWords) {
        replaceEach(text, separator.pattern, wordCue(separator.spoken), [&](const RegexMatch& m, const std::string& current) -> std::optional<std::string> {
            if (!besideAddressOrNumber(current, m.begin, m.end)) return std::nullopt;
            return separator.written;
        });
    }
    return text;
}

std::string EnglishTextPasses::preprocessDigitWords(std::string_view input) const {
    std::string text(input);
    expandRepeats(text, doubleTable, "double");
    expandRepeats(text, tripleTable, "triple");
    const auto zero = [](const RegexMatch& m, const std::string&) { return std::optional(withGroupReplaced(m, 1, "0")); };
    replaceEach(text, zeroBetweenDigits, spokenZeroCue, zero, true);
    replaceEach(text, zeroAfterDigit, spokenZeroCue, zero, true);
    for (const auto& rewrite : zeroNextToDot) replaceEachWith(text, rewrite.pattern, wordCue(rewrite.spoken), rewrite.written);
    return text;
}

std::string EnglishTextPasses::formatTelephone(std::string_view input) const {
    std::string text(input);
    replaceEach(text, digitRun, digitRunCue, [](const RegexMatch& m, const std::string& current) {
        std::string digits = m.text();
        std::erase(digits, ' ');
        const std::size_t start = contextStart(current, m.begin);
        const std::string context = base::lowercased(std::string_view(current).substr(start, m.begin - start));
        return std::optional(telephoneForm(digits, context.find("ssn") != std::string::npos));
    });
    const Cue plus = wordCue("+");
    replaceEach(text, plusPrefix, plus, [](const RegexMatch& m, const std::string&) { return std::optional("+" + *m.groups[1]); });
    replaceEach(text, countryCode, plus, [](const RegexMatch& m, const std::string&) {
        return std::optional("+" + *m.groups[1] + " " + *m.groups[2] + "-" + *m.groups[3] + "-" + *m.groups[4]);
    });
    return text;
}

}  // namespace normalith
