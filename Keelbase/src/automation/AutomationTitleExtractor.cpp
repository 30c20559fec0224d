#include <keelbase/automation/AutomationTitleExtractor.h>

#include "AutomationText.h"

#include <base/Text.h>

namespace keelbase::AutomationTitleExtractor {
namespace {

std::string trimmedQuotes(std::string_view text) {
    constexpr std::string_view quotes = "\"'`";
    const auto begin = text.find_first_not_of(quotes);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(quotes);
    return std::string(text.substr(begin, end - begin + 1));
}

std::optional<std::string> titleFromLine(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    if (base::lowercased(line.substr(0, colon)) != "title") return std::nullopt;
    std::string value = base::trimmedBlanks(trimmedQuotes(base::trimmedBlanks(line.substr(colon + 1))));
    if (value.empty()) return std::nullopt;
    return detail::shortenedToTitleLength(value);
}

}  // namespace

std::optional<std::string> title(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    for (const auto& line : detail::nonEmptyLines(*text)) {
        const std::string trimmedLine = base::trimmedBlanks(line);
        if (trimmedLine.empty()) continue;
        // Only the first line with text can be the title line.
        return titleFromLine(trimmedLine);
    }
    return std::nullopt;
}

}  // namespace keelbase::AutomationTitleExtractor
