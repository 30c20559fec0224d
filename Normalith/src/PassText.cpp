/*
 * Moves input into a rewritten buffer only as far as a pass's search has come. `next` searches the
 * rest of the open stretch first, then closes it and loads the input up to the end of the next
 * window plus the word after it. `replace` edits the open stretch, so it needs a window from
 * `next` before it, and `finished` appends what was not yet loaded. Between calls the current text
 * is `working_` followed by `input_` from `consumed_`.
 */
#include "PassText.h"

#include <algorithm>

namespace normalith {
namespace {

constexpr std::string_view asciiSpaces = " \t\n\v\f\r";

}  // namespace

std::optional<PassWindow> nextWindow(std::string_view text, std::size_t from, const Cue& cue) {
    const std::size_t at = cue(text, from);
    if (at == std::string_view::npos) return std::nullopt;
    // In "Yes, at five pm. Ok" with `from` 0 and a cue at 13, the marks at 3 and 15 give the
    // window [4, 15).
    const std::size_t markBefore = text.substr(from, at - from).find_last_of(sentenceMarks);
    const std::size_t markAfter = text.find_first_of(sentenceMarks, at);
    return PassWindow{markBefore == std::string_view::npos ? from : from + markBefore + 1, std::min(markAfter, text.size())};
}

std::optional<base::RegexMatch> firstMatchIn(const base::Regex& pattern, std::string_view text, PassWindow window) {
    // Only the end is cut off, so offsets already count from the start of the whole text and need
    // no shift.
    return pattern.firstMatch(text.substr(0, window.end), window.begin);
}

std::vector<base::RegexMatch> allMatchesIn(const base::Regex& pattern, std::string_view text, PassWindow window) {
    std::vector<base::RegexMatch> matches = pattern.allMatches(text.substr(window.begin, window.end - window.begin));
    for (auto& match : matches) {
        match.begin += window.begin;
        match.end += window.begin;
        for (auto& range : match.groupRanges) {
            // A group that took no part in the match has no range to shift.
            if (!range) continue;
            range->begin += window.begin;
            range->end += window.begin;
        }
    }
    return matches;
}

std::optional<PassWindow> PassText::next(std::size_t from, const Cue& cue) {
    if (stretchEnd_) {
        const std::string_view stretch = std::string_view(working_.text()).substr(0, *stretchEnd_);
        if (from < stretch.size()) {
            if (auto window = nextWindow(stretch, from, cue)) return window;
        }
        closeStretch();
    }
    // What is left of a closed stretch holds no cue.
    const std::size_t loaded = working_.text().size();
    // `from` counts in the working text and is turned into an input offset here; one that lies in
    // loaded text starts the search at `consumed_`.
    const auto window = nextWindow(input_, std::max(from, loaded) - loaded + consumed_, cue);
    if (!window) return std::nullopt;
    // Replacements may have made the loaded text shorter than the input it came from. The unsigned
    // difference then wraps, and adding it wraps back: with 10 loaded and 14 consumed, input
    // offset 20 becomes 16.
    const std::size_t shift = loaded - consumed_;
    const std::size_t space = input_.find_first_of(asciiSpaces, window->end);
    const std::size_t loadedEnd = space == std::string_view::npos ? input_.size() : space + 1;
    working_.replace(loaded, loaded, input_.substr(consumed_, loadedEnd - consumed_));
    consumed_ = loadedEnd;
    stretchEnd_ = window->end + shift;
    return PassWindow{window->begin + shift, window->end + shift};
}

void PassText::replace(std::size_t begin, std::size_t end, std::string_view replacement) {
    working_.replace(begin, end, replacement);
    replaced_ = true;
    *stretchEnd_ = *stretchEnd_ - (end - begin) + replacement.size();
}

std::optional<std::string> PassText::finished() {
    if (!replaced_) return std::nullopt;
    closeStretch();
    const std::size_t loaded = working_.text().size();
    working_.replace(loaded, loaded, input_.substr(consumed_));
    consumed_ = input_.size();
    return working_.take();
}

// The word after the stretch goes back to the input it was loaded from, untouched.
void PassText::closeStretch() {
    if (!stretchEnd_) return;
    const std::size_t loaded = working_.text().size();
    consumed_ -= loaded - *stretchEnd_;
    working_.replace(*stretchEnd_, loaded, "");
    stretchEnd_.reset();
}

}  // namespace normalith
