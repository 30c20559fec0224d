#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sonatra::detail {

// A text as transcript merging compares it: per user-perceived character, case-folded, without
// diacritics, full-width forms narrowed, and only letters, marks and digits kept. `prefixEnds`
// maps back: the first k scalars come from the source up to byte prefixEnds[k].
struct ComparisonText {
    explicit ComparisonText(std::string_view text);

    std::vector<char32_t> scalars;
    std::vector<std::size_t> prefixEnds;
};

}  // namespace sonatra::detail
