#include <sonatra/runtime/PromptOutputParser.h>

#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace sonatra::PromptOutputParser {
namespace {

std::string stripCodeFenceAndTrim(std::string_view reply) {
    std::string text = base::trimmed(reply);
    if (!text.starts_with("```")) return text;
    if (auto lineFeed = text.find('\n'); lineFeed != std::string::npos) text.erase(0, lineFeed + 1);
    if (text.ends_with("```")) text.erase(text.size() - 3);
    return base::trimmed(text);
}

// Lower-cased, split at whitespace, joined with single spaces.
std::string normalizedWords(std::string_view text) {
    static const base::Regex whitespace(R"(\s+)");
    return base::trimmed(whitespace.replacingAll(base::lowercased(text), " "));
}

std::set<std::string> tokens(std::string_view text) {
    std::set<std::string> set;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto space = std::min(text.find(' ', start), text.size());
        if (space > start) set.emplace(text.substr(start, space - start));
        start = space + 1;
    }
    return set;
}

double tokenOverlapRatio(std::string_view a, std::string_view b) {
    const auto first = tokens(a), second = tokens(b);
    if (first.empty() || second.empty()) return 0.0;
    std::size_t shared = 0;
    for (const auto& token : first) shared += second.contains(token);
    return double(shared) / double(first.size() + second.size() - shared);
}

std::size_t nonEmptyLineCount(std::string_view text) {
    static const base::Regex lineBreak(R"(\R)");
    std::size_t count = 0;
    const auto unified = lineBreak.replacingAll(text, "\n");
    std::size_t start = 0;
    while (start <= unified.size()) {
        auto lineFeed = std::min(unified.find('\n', start), unified.size());
        count += !base::trimmed(std::string_view(unified).substr(start, lineFeed - start)).empty();
        start = lineFeed + 1;
    }
    return count;
}

bool looksLikeLineSplitOfSingleAnswer(const std::vector<std::string>& choices, const std::optional<std::string>& input) {
    if (choices.size() < 2) return false;
    if (input && !normalizedWords(*input).empty()) {
        std::string joined;
        for (std::size_t i = 0; i < choices.size(); ++i) joined += (i ? "\n" : "") + choices[i];
        const auto choicesForm = normalizedWords(joined), inputForm = normalizedWords(*input);
        if (choicesForm == inputForm || tokenOverlapRatio(choicesForm, inputForm) >= 0.9) return true;
    }
    if (std::any_of(choices.begin(), choices.end(), [](const auto& c) { return c.find('\n') != std::string::npos; })) return false;
    if (!input) return false;
    const auto lines = nonEmptyLineCount(*input);
    if (lines < 3) return false;
    const auto difference = choices.size() > lines ? choices.size() - lines : lines - choices.size();
    return difference < 2;
}

std::optional<base::Json> parsedArray(const std::string& text) {
    try {
        auto document = base::parseJsonDocument(text);
        if (document.is_array()) return document;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The trimmed, non-blank strings of an array of strings; absent when an element is no string.
std::optional<std::vector<std::string>> stringChoices(const base::Json& array) {
    std::vector<std::string> choices;
    for (const auto& element : array) {
        if (!element.is_string()) return std::nullopt;
        if (auto text = base::trimmed(element.get<std::string>()); !text.empty()) choices.push_back(std::move(text));
    }
    return choices;
}

struct StructuredChoice {
    std::string text;
    std::int64_t start, end;
};

std::optional<std::vector<StructuredChoice>> structuredChoices(const base::Json& array) {
    std::vector<StructuredChoice> choices;
    for (const auto& element : array) {
        if (!element.is_object()) return std::nullopt;
        auto text = element.find("text"), start = element.find("start"), end = element.find("end");
        if (text == element.end() || start == element.end() || end == element.end() || !text->is_string() ||
            !start->is_number_integer() || !end->is_number_integer())
            return std::nullopt;
        choices.push_back({text->get<std::string>(), start->get<std::int64_t>(), end->get<std::int64_t>()});
    }
    return choices;
}

}  // namespace

std::string stripInvisibleCharacters(std::string_view text) {
    // U+200B, U+200C, U+200D and U+FEFF in UTF-8. Each begins with 0xE2 or 0xEF, so what lies
    // between two such bytes is copied whole: an answer of megabytes costs a copy, not a look at
    // every byte for every mark.
    static constexpr std::array<std::string_view, 4> invisible{"\u200B", "\u200C", "\u200D", "\uFEFF"};
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t lead = text.find_first_of("\xE2\xEF");
        result.append(text.substr(0, lead));
        if (lead == std::string_view::npos) break;
        text.remove_prefix(lead);
        const auto mark = std::ranges::find_if(invisible, [&](std::string_view candidate) { return text.starts_with(candidate); });
        if (mark == invisible.end()) {
            result += text.front();
            text.remove_prefix(1);
        } else {
            text.remove_prefix(mark->size());
        }
    }
    return result;
}

std::string extractOutput(std::string_view answer) {
    constexpr std::string_view openTag = "<output>";
    constexpr std::string_view closeTag = "</output>";
    std::string text = stripInvisibleCharacters(answer);
    if (const auto open = text.find(openTag); open != std::string::npos) {
        const auto contentStart = open + openTag.size();
        if (const auto close = text.find(closeTag, contentStart); close != std::string::npos)
            text = text.substr(contentStart, close - contentStart);
    }
    return base::trimmed(text);
}

std::optional<std::vector<std::string>> parseMultipleChoices(std::string_view reply, const std::optional<std::string>& originalInput) {
    const auto array = parsedArray(stripCodeFenceAndTrim(reply));
    if (!array) return std::nullopt;
    auto choices = stringChoices(*array);
    if (!choices || choices->empty() || looksLikeLineSplitOfSingleAnswer(*choices, originalInput)) return std::nullopt;
    return choices;
}

std::optional<std::vector<keelbase::RewriteChoice>> parseMultipleChoicesStructured(std::string_view reply,
                                                                                   const std::optional<std::string>& originalInput) {
    const auto array = parsedArray(stripCodeFenceAndTrim(reply));
    if (!array) return std::nullopt;
    const std::int64_t inputLength =
        originalInput ? std::int64_t(base::graphemeCount(*originalInput)) : std::numeric_limits<std::int64_t>::max();
    if (auto structured = structuredChoices(*array)) {
        std::vector<keelbase::RewriteChoice> choices;
        std::vector<std::string> texts;
        for (auto& choice : *structured) {
            auto text = base::trimmed(choice.text);
            if (text.empty()) continue;
            std::int64_t start = 0, end = 0;
            if (originalInput) {
                start = std::max<std::int64_t>(choice.start, 0);
                end = std::min(std::max(choice.end, start), inputLength);
            }
            texts.push_back(text);
            choices.push_back({std::move(text), start, end});
        }
        if (!choices.empty() && !looksLikeLineSplitOfSingleAnswer(texts, originalInput)) return choices;
    }
    auto strings = stringChoices(*array);
    if (!strings || strings->empty() || looksLikeLineSplitOfSingleAnswer(*strings, originalInput)) return std::nullopt;
    std::vector<keelbase::RewriteChoice> choices;
    for (auto& text : *strings) choices.push_back({std::move(text), 0, originalInput ? inputLength : 0});
    return choices;
}

}  // namespace sonatra::PromptOutputParser
