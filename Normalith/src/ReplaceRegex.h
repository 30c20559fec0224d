#pragma once

// The pattern replacement routine of the processors: every occurrence of a pattern, left to
// right, replaced by what a block makes of its groups, or left as it is when the block declines.
#include <base/Regex.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace normalith {

// Groups 1..n of one match ("" for a group that did not take part or does not map onto
// characters); the replacement, or none to leave the occurrence as it is.
using ReplaceBlock = std::function<std::optional<std::string>(const std::vector<std::string>& groups)>;

// Each replacement's text is never searched again: the next search starts right after it and
// sees nothing before its start (no look-behind across it). A search that ICU gives up on ends
// the routine with the text as it stands.
std::string replaceRegex(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block);
// Compiles `pattern` at the call; a pattern that does not compile leaves the text unchanged.
std::string replaceRegex(std::string_view text, std::string_view pattern, const ReplaceBlock& block, bool caseInsensitive);

// The text that a routine rewrites, and its grapheme cluster boundaries (byte offsets), each
// found from the text around it, so a search that moves on through a long text costs no walk of
// the whole text per match or per replacement.
class WorkingText {
public:
    explicit WorkingText(std::string_view text) : text_(text) {}

    const std::string& text() const { return text_; }
    bool isBoundary(std::size_t offset) const;
    // The first boundary after `offset` (the end when none).
    std::size_t boundaryAfter(std::size_t offset) const;
    void replace(std::size_t begin, std::size_t end, std::string_view replacement);
    // The text, moved out.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// What the search does after a replacement: go on right after the inserted text (the
// routine above), or start again at the beginning of the text (the Chinese rules' routine).
enum class AfterReplacement { resume, restart };
std::string replaceMatches(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block, AfterReplacement after);

// One match seen as characters of the working text. A match or group whose edge falls inside
// a cluster cannot be mapped: the group reads "" and the match cannot be replaced.
struct CharacterMatch {
    std::vector<std::string> groups;  // groups 1..n
    bool maps = false;                // the whole match begins and ends on cluster boundaries, and is not empty

    CharacterMatch(const base::RegexMatch& match, const WorkingText& text);
};

// The text's grapheme clusters, in order.
std::vector<std::string> characters(std::string_view text);

}  // namespace normalith
