#include <sonatra/realtime/LiveTranscriptionTextAccumulator.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>

#include "ComparisonText.h"

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace sonatra {
namespace {

using detail::ComparisonText;
using Scalars = std::vector<char32_t>;

// --- characters -------------------------------------------------------------------------

std::vector<UChar32> scalarsOf(std::string_view character) {
    std::vector<UChar32> result;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
    const auto length = static_cast<std::int32_t>(character.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 scalar;
        U8_NEXT(bytes, offset, length, scalar);
        if (scalar >= 0) result.push_back(scalar);
    }
    return result;
}

std::string_view firstCharacter(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    return text.substr(0, boundaries.size() > 1 ? boundaries[1] : 0);
}

std::string_view lastCharacter(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    const std::size_t start = boundaries.size() > 1 ? boundaries[boundaries.size() - 2] : 0;
    return text.substr(start);
}

bool isWhitespace(std::string_view character) {
    const auto scalars = scalarsOf(character);
    return !scalars.empty() && u_isUWhiteSpace(scalars.front());
}

bool isPunctuation(std::string_view character) {
    const auto scalars = scalarsOf(character);
    return !scalars.empty() && (U_GET_GC_MASK(scalars.front()) & U_GC_P_MASK) != 0;
}

bool isCJK(std::string_view character) {
    static constexpr std::pair<UChar32, UChar32> ranges[] = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0x3040, 0x30FF}, {0x31F0, 0x31FF},
                                                             {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}};
    return std::ranges::any_of(scalarsOf(character), [](UChar32 scalar) {
        return std::ranges::any_of(ranges, [&](const auto& range) { return scalar >= range.first && scalar <= range.second; });
    });
}

// Canonically equivalent texts are equal, and a prefix must end on a character boundary.
bool sameText(std::string_view a, std::string_view b) { return base::nfcNormalized(a) == base::nfcNormalized(b); }

bool hasPrefix(std::string_view text, std::string_view prefix) {
    const std::string whole = base::nfcNormalized(text);
    const std::string start = base::nfcNormalized(prefix);
    if (!whole.starts_with(start)) return false;
    const auto boundaries = base::graphemeBoundaries(whole);
    return std::ranges::binary_search(boundaries, start.size());
}

// --- the named steps --------------------------------------------------------------------

std::string join(std::string_view a, std::string_view b) {
    if (b.empty()) return std::string(a);
    if (a.empty()) return std::string(b);
    const std::string_view last = lastCharacter(a);
    const std::string_view first = firstCharacter(b);
    if (isWhitespace(last) || isWhitespace(first) || isPunctuation(first)) return std::string(a) + std::string(b);
    if (isCJK(last) && isCJK(first)) return std::string(a) + std::string(b);
    return std::string(a) + " " + std::string(b);
}

std::vector<std::size_t> prefixTable(const Scalars& pattern) {
    std::vector<std::size_t> table(pattern.size(), 0);
    std::size_t length = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        while (length > 0 && pattern[i] != pattern[length]) length = table[length - 1];
        if (pattern[i] == pattern[length]) ++length;
        table[i] = length;
    }
    return table;
}

// The longest suffix of `a` (of its last 2048 scalars) that is a prefix of `b`.
std::size_t suffixPrefixOverlap(const Scalars& a, const Scalars& b) {
    if (a.empty() || b.empty()) return 0;
    const auto table = prefixTable(b);
    const std::size_t start = a.size() > 2048 ? a.size() - 2048 : 0;
    std::size_t length = 0;
    for (std::size_t i = start; i < a.size(); ++i) {
        while (length > 0 && a[i] != b[length]) length = table[length - 1];
        if (a[i] == b[length]) ++length;
        if (length == b.size() && i + 1 < a.size()) length = table[length - 1];
    }
    return length;
}

std::size_t longestCommonContiguousRun(const Scalars& a, const Scalars& b) {
    std::vector<std::size_t> row(b.size() + 1, 0);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = a[i] == b[j - 1] ? diagonal + 1 : 0;
            longest = std::max(longest, row[j]);
            diagonal = above;
        }
    }
    return longest;
}

// Two hypotheses of similar length that share a long run restate the same utterance.
bool isLikelyCumulativeRevision(const Scalars& a, const Scalars& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    const std::size_t longer = std::max(a.size(), b.size());
    if (shorter < 24 || 4 * shorter < 3 * longer) return false;
    const Scalars cutA(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(a.size(), 512)));
    const Scalars cutB(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(b.size(), 512)));
    const std::size_t run = longestCommonContiguousRun(cutA, cutB);
    const auto limit = std::max<std::size_t>(static_cast<std::size_t>(std::trunc(0.58 * static_cast<double>(std::min(cutA.size(), cutB.size())))), 14);
    return run >= limit;
}

std::optional<std::string> resolveKnownRelationship(std::string_view current, std::string_view incoming, const ComparisonText& currentForm,
                                                    const ComparisonText& incomingForm) {
    const Scalars& c = currentForm.scalars;
    const Scalars& i = incomingForm.scalars;
    if (sameText(current, incoming)) return std::string(current);
    if (hasPrefix(incoming, current)) return std::string(incoming);
    if (hasPrefix(current, incoming)) return std::string(current);
    if (c.empty() || i.empty()) return std::nullopt;
    if (c == i) return base::graphemeCount(incoming) > base::graphemeCount(current) ? std::string(incoming) : std::string(current);
    if (i.size() >= c.size() && std::equal(c.begin(), c.end(), i.begin())) return std::string(incoming);
    if (c.size() >= i.size() && std::equal(i.begin(), i.end(), c.begin())) return std::string(current);
    const std::size_t overlap = suffixPrefixOverlap(c, i);
    if (overlap < 2) return std::nullopt;
    if (overlap <= 3 && std::min(c.size(), i.size()) > 2 * overlap) return std::nullopt;
    const std::size_t tailStart = incomingForm.prefixEnds[std::min(overlap, incomingForm.prefixEnds.size() - 1)];
    return join(current, incoming.substr(tailStart));
}

}  // namespace

std::string RealtimeTranscriptAccumulator::merge(std::string_view current, std::string_view incoming) {
    const std::string update = base::trimmed(incoming);
    if (update.empty()) return std::string(current);
    if (current.empty()) return update;
    const ComparisonText currentForm(current), updateForm(update);
    if (auto known = resolveKnownRelationship(current, update, currentForm, updateForm)) return *known;
    if (isLikelyCumulativeRevision(currentForm.scalars, updateForm.scalars)) return update;
    return join(current, update);
}

std::string RealtimeTranscriptAccumulator::mergeOverlappingWindow(std::string_view current, std::string_view incoming) {
    const std::string update = base::trimmed(incoming);
    if (update.empty()) return std::string(current);
    if (current.empty()) return update;
    const ComparisonText currentForm(current), updateForm(update);
    if (auto known = resolveKnownRelationship(current, update, currentForm, updateForm)) return *known;
    if (currentForm.scalars.size() <= 2 * updateForm.scalars.size()) return update;
    if (updateForm.scalars.size() >= 80) return update;
    return std::string(current);
}

std::string RealtimeTranscriptAccumulator::ingestInterim(std::string_view committed, std::string_view currentTentative,
                                                         std::string_view incoming) {
    const std::string update = base::trimmed(incoming);
    if (update.empty()) return std::string(currentTentative);
    if (!currentTentative.empty()) {
        std::string merged = merge(currentTentative, update);
        // An interim that restates the committed text as well replaces the tentative text.
        if (!sameText(merged, currentTentative) && !sameText(merged, update) && !committed.empty() &&
            sameText(merge(committed, update), update))
            return update;
        return merged;
    }
    if (committed.empty()) return update;
    if (!sameText(merge(committed, update), committed)) return update;
    return std::string(currentTentative);
}

std::string LiveTranscriptionTextAccumulator::ingest(const TranscriptionPartialResult& partial) {
    const std::string update = base::trimmed(partial.text);
    if (update.empty()) return displayText();
    if (partial.isReplace.value_or(false)) {
        if (partial.isFinal) {
            committedText = update;
            tentativeText.clear();
        } else {
            committedText.clear();
            tentativeText = RealtimeTranscriptAccumulator::mergeOverlappingWindow(tentativeText, update);
        }
    } else if (partial.isFinal) {
        committedText = RealtimeTranscriptAccumulator::merge(committedText, update);
        tentativeText.clear();
    } else {
        tentativeText = RealtimeTranscriptAccumulator::ingestInterim(committedText, tentativeText, update);
    }
    return displayText();
}

std::string LiveTranscriptionTextAccumulator::displayText() const { return RealtimeTranscriptAccumulator::merge(committedText, tentativeText); }

void LiveTranscriptionTextAccumulator::reset() {
    committedText.clear();
    tentativeText.clear();
}

}  // namespace sonatra
