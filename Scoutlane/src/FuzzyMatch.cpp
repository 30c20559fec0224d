#include <scoutlane/FuzzyMatch.h>

#include "Clusters.h"

#include <algorithm>

namespace scoutlane {

namespace {

// Printable ASCII is one cluster per byte and folds byte by byte, which keeps the common case of
// model ids off the ICU path.
bool isPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool asciiSubsequence(std::string_view text, std::string_view query) {
    std::size_t cursor = 0;
    char wanted = asciiLower(query[0]);
    for (const char c : text) {
        if (asciiLower(c) != wanted) continue;
        if (++cursor == query.size()) return true;
        wanted = asciiLower(query[cursor]);
    }
    return false;
}

}  // namespace

bool fuzzyMatch(std::string_view text, std::string_view query) {
    if (query.empty()) return true;
    if (isPrintableAscii(text) && isPrintableAscii(query)) return asciiSubsequence(text, query);
    const std::string foldedText = detail::foldedForMatching(text);
    const std::string foldedQuery = detail::foldedForMatching(query);
    const auto queryClusters = detail::graphemeClusters(foldedQuery);
    std::size_t cursor = 0;
    for (const auto cluster : detail::graphemeClusters(foldedText)) {
        if (cluster == queryClusters[cursor] && ++cursor == queryClusters.size()) return true;
    }
    return false;
}

}  // namespace scoutlane
