#include "AutomationText.h"

#include <keelbase/automation/AutomationTitleExtractor.h>

#include <base/Text.h>

namespace keelbase::detail {

std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) continue;
        if (i > start) lines.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string shortenedToTitleLength(const std::string& text) {
    if (base::graphemeCount(text) <= AutomationTitleExtractor::maxLength) return text;
    return base::trimmedBlanks(base::graphemePrefix(text, AutomationTitleExtractor::maxLength)) + "\u2026";
}

}  // namespace keelbase::detail
