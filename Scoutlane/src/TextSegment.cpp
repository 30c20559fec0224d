/*
 * Splits a text into numbered segments that are either matched by a search term or not. Terms are
 * applied one after another to a list of byte ranges: a term that occurs literally, ignoring case,
 * marks its occurrences, and otherwise a fuzzy match marks single characters. Ranges once marked
 * stay marked, and neighbours of the same kind are joined at the end.
 */
#include <scoutlane/TextSegment.h>

#include <scoutlane/FuzzyMatch.h>

#include "Clusters.h"

#include <base/Text.h>

#include <algorithm>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace scoutlane {

namespace {

// A half-open byte range of the text, from begin up to but not including end.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool isMatch = false;
};

// The text as simply case-folded code points, with the byte offset where each one starts (and
// the end), so that a match found on the folded form maps back to the text's own characters.
struct FoldedText {
    std::vector<UChar32> codePoints;
    std::vector<std::size_t> offsets;

    explicit FoldedText(std::string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < length;) {
            offsets.push_back(static_cast<std::size_t>(i));
            UChar32 c = 0;
            U8_NEXT(text.data(), i, length, c);
            // Simple folding maps one code point to one code point, which keeps both vectors in
            // step. Malformed bytes become U+FFFD rather than ending the scan.
            codePoints.push_back(u_foldCase(c < 0 ? 0xFFFD : c, U_FOLD_CASE_DEFAULT));
        }
        // The extra entry lets a match that ends at the end of the text look up its end offset.
        offsets.push_back(text.size());
    }

    std::size_t indexOfOffset(std::size_t offset) const {
        return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    }

    // The first code point index at or after `from` (and ending by `to`) where `term` occurs.
    std::optional<std::size_t> find(const FoldedText& term, std::size_t from, std::size_t to) const {
        const std::size_t n = term.codePoints.size();
        // Written as a sum because to - n would wrap around for a term longer than the range.
        for (std::size_t i = from; i + n <= to; ++i) {
            if (std::equal(term.codePoints.begin(), term.codePoints.end(), codePoints.begin() + static_cast<long>(i))) {
                return i;
            }
        }
        return std::nullopt;
    }
};

// Cuts each unmatched run around the term's occurrences and passes matched runs through untouched.
// For "zeta-2b" and "2B" the match is at index 5, giving 0 to 5 unmatched and 5 to 7 matched; the
// empty rest is dropped by push. The term must not be empty, or the search would find it at the
// same index forever.
std::vector<Run> cutOccurrences(const std::vector<Run>& runs, const FoldedText& text, const FoldedText& term) {
    std::vector<Run> cut;
    const auto push = [&cut](std::size_t begin, std::size_t end, bool isMatch) {
        if (end > begin) cut.push_back({begin, end, isMatch});
    };
    for (const auto& run : runs) {
        if (run.isMatch) {
            cut.push_back(run);
            continue;
        }
        std::size_t index = text.indexOfOffset(run.begin);
        const std::size_t last = text.indexOfOffset(run.end);
        while (const auto found = text.find(term, index, last)) {
            const std::size_t matchEnd = *found + term.codePoints.size();
            push(text.offsets[index], text.offsets[*found], false);
            push(text.offsets[*found], text.offsets[matchEnd], true);
            index = matchEnd;
        }
        push(text.offsets[index], run.end, false);
    }
    return cut;
}

// Marks the term's characters greedily in order, comparing whole grapheme clusters so that a
// letter and its combining accent stay together. For "orca seven" and "os" it marks the first "o"
// and then the "s" at offset 5.
std::vector<Run> markCharacters(const std::vector<Run>& runs, std::string_view text, std::string_view term) {
    const std::string foldedTerm = detail::foldedForMatching(term);
    const auto termCharacters = detail::graphemeClusters(foldedTerm);
    // Lives outside the loop so that the term continues from one unmatched run into the next.
    std::size_t cursor = 0;
    std::vector<Run> marked;
    for (const auto& run : runs) {
        if (run.isMatch) {
            marked.push_back(run);
            continue;
        }
        const std::string_view runText = text.substr(run.begin, run.end - run.begin);
        std::size_t offset = run.begin;
        for (const auto character : detail::graphemeClusters(runText)) {
            const bool isMatch =
                cursor < termCharacters.size() && detail::foldedForMatching(character) == termCharacters[cursor];
            if (isMatch) ++cursor;
            marked.push_back({offset, offset + character.size(), isMatch});
            offset += character.size();
        }
    }
    return marked;
}

std::vector<TextSegment> numbered(const std::vector<Run>& runs, std::string_view text) {
    std::vector<TextSegment> segments;
    for (const auto& run : runs) {
        const std::string_view piece = text.substr(run.begin, run.end - run.begin);
        // Joins neighbours of the same kind, as markCharacters() emits one run per character. Ids
        // are therefore the positions in the final list.
        if (!segments.empty() && segments.back().isMatch == run.isMatch) {
            segments.back().text += piece;
        } else {
            segments.push_back({static_cast<long long>(segments.size()), std::string(piece), run.isMatch});
        }
    }
    if (segments.empty()) segments.push_back({0, "", false});
    return segments;
}

}  // namespace

std::vector<TextSegment> splitText(std::string_view text, const std::vector<std::string>& terms) {
    std::vector<std::string> usable;
    for (const auto& term : terms) {
        // Blank terms are dropped, which also keeps empty ones away from cutOccurrences().
        if (auto trimmedTerm = base::trimmed(term); !trimmedTerm.empty()) usable.push_back(std::move(trimmedTerm));
    }
    if (usable.empty()) return {{0, std::string(text), false}};
    const FoldedText foldedText(text);
    std::vector<Run> runs{{0, text.size(), false}};
    for (const auto& term : usable) {
        const FoldedText foldedTerm(term);
        // The search covers the whole text, including parts already marked, so term order matters.
        // For "abc" with "ab" then "bc", the second term is found here, but only "c" is still
        // unmatched, so nothing more is marked.
        if (foldedText.find(foldedTerm, 0, foldedText.codePoints.size())) {
            runs = cutOccurrences(runs, foldedText, foldedTerm);
        } else if (fuzzyMatch(text, term)) {
            runs = markCharacters(runs, text, term);
        }
    }
    return numbered(runs, text);
}

}  // namespace scoutlane
