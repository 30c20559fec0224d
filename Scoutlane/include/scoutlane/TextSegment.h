#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scoutlane {

// One run of a label: the characters as they stand in the label, and whether they matched.
struct TextSegment {
    long long id = 0;  // position in the result of splitText, from 0
    std::string text;
    bool isMatch = false;

    friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// Cuts the text into matched and unmatched runs. Each trimmed, non-empty term marks its
// case-insensitive occurrences in what earlier terms left unmatched; a term that is no substring
// but fuzzy-matches the text marks its characters one by one instead. The segments concatenate
// to the text, and neighbours never share `isMatch`.
std::vector<TextSegment> splitText(std::string_view text, const std::vector<std::string>& terms);

}  // namespace scoutlane
