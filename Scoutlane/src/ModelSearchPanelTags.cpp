/*
 * Derives filter tags and group prefixes from model IDs. extractFilterTags takes an organisation
 * from the first slash-separated piece and a family word from the second, or from the whole ID
 * when it has no slash, drops rare families in longer lists and sorts the rest for the locale.
 * modelPrefix cuts IDs the same way for the list's groups, and countForTag counts the models a tag
 * matches.
 */
#include <scoutlane/FuzzyMatch.h>
#include <scoutlane/ModelSearchPanel.h>

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>

namespace scoutlane {

namespace {

std::vector<std::string> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no separator left, the piece ends at the text's end and the next start is past the
        // loop's limit. "/a//b" gives "a" and "b".
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool everyCodePointNumeric(std::string_view word) {
    const auto length = static_cast<int32_t>(word.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(word.data(), i, length, c);
        // Ill-formed UTF-8 makes c negative and so counts as not numeric.
        if (c < 0 || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_NONE) return false;
    }
    return true;
}

std::optional<std::string> familyWord(std::string_view piece) {
    const auto parts = nonEmptyPieces(piece, '-');
    if (parts.empty()) return std::nullopt;
    auto word = base::trimmed(parts.front());
    // "alpha-3-mini" gives "alpha", while "7-mini" gives nothing, as its first part is a number.
    if (word.empty() || everyCodePointNumeric(word)) return std::nullopt;
    return word;
}

}  // namespace

std::vector<std::string> ModelSearchPanel::extractFilterTags(const std::vector<keelbase::AIModelReference>& from) {
    std::set<std::string> tags;
    std::map<std::string, long long> familyCounts;
    for (const auto& model : from) {
        std::optional<std::string> family;
        if (base::contains(model.id, "/")) {
            const auto pieces = nonEmptyPieces(model.id, '/');
            if (pieces.empty()) continue;
            if (auto organisation = base::trimmed(pieces.front()); !organisation.empty()) tags.insert(organisation);
            if (pieces.size() < 2) continue;
            family = familyWord(pieces[1]);
        } else {
            family = familyWord(model.id);
        }
        if (family) ++familyCounts[*family];
    }
    // Above 10 models a family needs two members to become a tag; organisations go in whatever
    // their count.
    const long long minimumCount = from.size() > 10 ? 2 : 1;
    for (const auto& [word, count] : familyCounts) {
        if (count >= minimumCount) tags.insert(word);
    }
    std::vector<std::string> sorted(tags.begin(), tags.end());
    // The set orders by bytes, so the tags are sorted again by the locale's rules.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return base::localizedCompare(a, b) < 0; });
    return sorted;
}

long long ModelSearchPanel::countForTag(std::string_view tag, const std::vector<keelbase::AIModelReference>& in) {
    return std::count_if(in.begin(), in.end(), [&](const auto& model) {
        return fuzzyMatch(model.id, tag) || fuzzyMatch(model.displayName, tag);
    });
}

std::string ModelSearchPanel::modelPrefix(const keelbase::AIModelReference& model) {
    if (!base::contains(model.id, "/")) return "";
    const auto pieces = nonEmptyPieces(model.id, '/');
    return pieces.empty() ? "" : pieces.front();
}

}  // namespace scoutlane
