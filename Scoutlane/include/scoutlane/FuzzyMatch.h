#pragma once

#include <string_view>

namespace scoutlane {

// Whether the query's characters occur in the text in order, letter case aside (root-locale
// lower-casing; characters are grapheme clusters compared by canonical equivalence). An empty
// query matches every text.
bool fuzzyMatch(std::string_view text, std::string_view query);

}  // namespace scoutlane
