/*
 * Runs a search-and-rewrite loop over one working copy of the text. Each match is first turned
 * into a `CharacterMatch`, whose groups go to the block; the block's answer and the match's
 * cluster boundaries together decide whether the text changes. The place where the next search
 * starts is then set from the match's old offsets and the length of the new text. Both
 * `replaceRegex` overloads end in this loop.
 */
#include "ReplaceRegex.h"

#include <base/Error.h>
#include <base/Text.h>

namespace normalith {
namespace {

// For an "e" followed by a combining accent, a match of the "e" alone ends at byte 1, inside a
// cluster of 3 bytes, and so does not map.
bool mapsOnto(const std::optional<base::RegexMatch::Range>& range, const WorkingText& text) {
    return range && text.isBoundary(range->begin) && text.isBoundary(range->end);
}

// The first match in text[from, end), or none, also when ICU gives the search up.
std::optional<base::RegexMatch> findMatch(const base::Regex& pattern, const std::string& text, std::size_t from) {
    try {
        return pattern.firstMatch(text, from);
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

}  // namespace

bool WorkingText::isBoundary(std::size_t offset) const { return base::isGraphemeBoundary(text_, offset); }

std::size_t WorkingText::boundaryAfter(std::size_t offset) const { return base::graphemeBoundaryAfter(text_, offset); }

void WorkingText::replace(std::size_t begin, std::size_t end, std::string_view replacement) {
    text_.replace(begin, end - begin, replacement);
}

CharacterMatch::CharacterMatch(const base::RegexMatch& match, const WorkingText& text) {
    maps = match.end > match.begin && mapsOnto(match.groupRanges.at(0), text);
    // Group 0 is the whole match and is left out, so `groups[0]` holds the pattern's group 1.
    for (std::size_t group = 1; group < match.groups.size(); ++group) {
        const bool readable = mapsOnto(match.groupRanges[group], text);
        groups.push_back(readable ? *match.groups[group] : std::string());
    }
}

std::vector<std::string> characters(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    std::vector<std::string> result;
    result.reserve(boundaries.size());
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        result.emplace_back(text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
    }
    return result;
}

std::string replaceMatches(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block, AfterReplacement after) {
    WorkingText working(text);
    std::size_t from = 0;
    while (auto match = findMatch(pattern, working.text(), from)) {
        // The groups are copied out before the text changes, since their offsets hold only for the
        // text that was searched.
        const CharacterMatch mapped(*match, working);
        const std::optional<std::string> replacement = block(mapped.groups);
        // The block is called even for a match that cannot be mapped; its answer is then dropped
        // and the match stepped over.
        if (replacement && mapped.maps) {
            working.replace(match->begin, match->end, *replacement);
            // With `restart` the replacement itself is searched again, so the loop ends only if
            // the block's output stops matching or the block comes to decline.
            from = after == AfterReplacement::restart ? 0 : match->begin + replacement->size();
        } else {
            // No rule matches nothing; stepping over an empty match keeps the loop finite.
            from = match->end > match->begin ? match->end : working.boundaryAfter(match->end);
        }
        // Stopping at the end also means that an empty match there is not looked for after a step.
        if (from >= working.text().size()) break;
    }
    return working.text();
}

std::string replaceRegex(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block) {
    return replaceMatches(text, pattern, block, AfterReplacement::resume);
}

std::string replaceRegex(std::string_view text, std::string_view pattern, const ReplaceBlock& block, bool caseInsensitive) {
    std::optional<base::Regex> compiled;
    try {
        compiled.emplace(pattern, base::Regex::Options{.caseInsensitive = caseInsensitive});
    } catch (const base::Error&) {
        return std::string(text);
    }
    return replaceRegex(text, *compiled, block);
}

}  // namespace normalith
