/*
 * Decides how the output of a prompt test is to be shown: as a list of choices, as plain text, or
 * as structured text that can't be recognized. A JSON array of strings, with or without a code
 * fence, is tried first, and is turned down when it looks like one answer cut into lines. That
 * last judgement compares the choices with the input that was sent, so it needs the original input
 * to say yes. The functions keep no state between calls.
 */
#include <sonatrasettings/polish/PromptTestOutput.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace sonatrasettings {
namespace {

constexpr std::string_view codeFence = "```";

// The text cut where `isBreak` holds for a code point, the pieces kept as they are (empty ones too).
template <class IsBreak>
std::vector<std::string> splitWhere(std::string_view text, IsBreak isBreak) {
    // Starts with one piece, so an empty text yields one empty piece and two adjacent breaks yield
    // an empty piece between them.
    std::vector<std::string> pieces(1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t offset = 0; offset < length;) {
        const std::int32_t start = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        // U8_NEXT sets c negative for malformed UTF-8; such bytes are copied into the current
        // piece and never cut it.
        if (c >= 0 && isBreak(c))
            pieces.emplace_back();
        else
            pieces.back() += text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start));
    }
    return pieces;
}

bool isWhiteSpace(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

// LF, VT, FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR. A CRLF cuts twice, and the
// empty piece between is dropped with the other blank lines.
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::vector<std::string> words(std::string_view text) {
    auto pieces = splitWhere(text, isWhiteSpace);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

// Makes texts comparable regardless of case and spacing: "  Hello\n World " becomes "hello world".
std::string normalized(std::string_view text) {
    std::string joined;
    for (const auto& word : words(base::lowercased(base::trimmed(text)))) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

// Divides the distinct shared words by the distinct words of both texts, ignoring order and
// repeats. Two sets of 20 sharing 19 give 19 / 21 = 0.905 and pass; two sets of 10 sharing 9 give
// 9 / 11 = 0.82 and don't.
bool sharesNineTenthsOfItsWords(const std::string& a, const std::string& b) {
    const auto aWords = words(a);
    const auto bWords = words(b);
    const std::set<std::string> first(aWords.begin(), aWords.end());
    const std::set<std::string> second(bWords.begin(), bWords.end());
    if (first.empty() || second.empty()) return false;
    std::size_t shared = 0;
    for (const auto& word : first) shared += second.contains(word);
    const auto unionSize = first.size() + second.size() - shared;
    return static_cast<double>(shared) / static_cast<double>(unionSize) >= 0.9;
}

// All or nothing: one element that isn't a string rejects the whole array. An empty array decodes
// to an empty list, which parseMultipleChoices() then rejects.
std::optional<std::vector<std::string>> decodedStrings(const std::string& text) {
    try {
        const auto json = base::parseJson(text);
        if (!json.is_array()) return std::nullopt;
        std::vector<std::string> strings;
        for (const auto& element : json) {
            if (!element.is_string()) return std::nullopt;
            strings.push_back(element.get<std::string>());
        }
        return strings;
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

TestResultType classifyOutput(std::string_view output, const std::optional<std::string>& sentInput) {
    // Must come before the structure test, as a fenced array of choices contains the code fence
    // and would otherwise count as unrecognizable.
    if (auto choices = parseMultipleChoices(output, sentInput)) return TestResultType::multipleChoice(std::move(*choices));
    const auto text = base::trimmed(output);
    const bool looksStructured = (text.starts_with('{') && text.ends_with('}')) || (text.starts_with('<') && text.ends_with('>')) ||
                                 text.find(codeFence) != std::string::npos;
    // Trimming serves the test only; the result carries the output untouched.
    return looksStructured ? TestResultType::unrecognizable(std::string(output)) : TestResultType::plainText(std::string(output));
}

std::optional<std::vector<std::string>> parseMultipleChoices(std::string_view output, const std::optional<std::string>& originalInput) {
    auto text = base::trimmed(output);
    if (text.starts_with(codeFence)) {
        // Drops the opening fence with any language tag, up to the line feed, which the later trim
        // removes. Without a line feed the opening fence stays and the text fails to decode.
        if (const auto lineFeed = text.find('\n'); lineFeed != std::string::npos) text.erase(0, lineFeed);
        if (text.ends_with(codeFence)) text.resize(text.size() - codeFence.size());
        text = base::trimmed(text);
    }
    auto strings = decodedStrings(text);
    if (!strings) return std::nullopt;
    std::vector<std::string> choices;
    for (const auto& element : *strings)
        if (auto choice = base::trimmed(element); !choice.empty()) choices.push_back(std::move(choice));
    if (choices.empty() || looksLikeLineSplitOfSingleAnswer(choices, originalInput)) return std::nullopt;
    return choices;
}

bool looksLikeLineSplitOfSingleAnswer(const std::vector<std::string>& choices, const std::optional<std::string>& originalInput) {
    if (choices.size() < 2) return false;
    std::string joined;
    for (const auto& choice : choices) joined += (joined.empty() ? "" : "\n") + choice;
    // Catches a model that merely echoed the input in pieces. It runs before the line feed test
    // below, so an echo with multi-line choices is caught too.
    if (originalInput) {
        const auto input = normalized(*originalInput);
        const auto answer = normalized(joined);
        if (!input.empty() && (answer == input || sharesNineTenthsOfItsWords(answer, input))) return true;
    }
    // A choice that spans lines can't come from cutting an answer at its lines.
    if (std::ranges::any_of(choices, [](const std::string& choice) { return choice.find('\n') != std::string::npos; })) return false;
    if (!originalInput) return false;
    auto lines = splitWhere(*originalInput, isLineBreak);
    std::erase_if(lines, [](const std::string& line) { return base::trimmed(line).empty(); });
    if (lines.size() <= 2) return false;
    // With 4 non-blank input lines, 3, 4 or 5 choices count as a line split and 2 don't. The
    // signed casts keep the difference from wrapping when there are fewer choices than lines.
    return std::abs(static_cast<long>(choices.size()) - static_cast<long>(lines.size())) < 2;
}

}  // namespace sonatrasettings
