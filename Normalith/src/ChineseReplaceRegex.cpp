#include "ChineseReplaceRegex.h"

namespace normalith::chinese {

std::string replaceRegex(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block) {
    WorkingText working(text);
    std::size_t from = 0;
    while (auto match = findMatch(pattern, working.text(), from)) {
        const CharacterMatch mapped(*match, working);
        const std::optional<std::string> replacement = block(mapped.groups);
        if (replacement && mapped.maps) {
            working.replace(match->begin, match->end, *replacement);
            from = 0;
            continue;
        }
        // No rule matches nothing; stepping over an empty match keeps the loop finite.
        from = match->end > match->begin ? match->end : working.boundaryAfter(match->end);
        if (from >= working.text().size()) break;
    }
    return working.text();
}

}  // namespace normalith::chinese
