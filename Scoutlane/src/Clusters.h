#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scoutlane::detail {

// The text lower-cased and in NFC form, so that canonically equivalent clusters are equal bytes.
std::string foldedForMatching(std::string_view text);
// The grapheme clusters of the text, as views into it.
std::vector<std::string_view> graphemeClusters(std::string_view text);

}  // namespace scoutlane::detail
