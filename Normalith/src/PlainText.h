#pragma once

// Text operations the English processor runs on every word, with a path of their own for ASCII
// text, where the result is the same as ICU's and costs a fraction of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace normalith {

bool isAscii(std::string_view text);

// Lower case, as base::lowercased (full Unicode case mapping) gives it.
std::string lowercased(std::string_view text);

// The byte offset of every grapheme cluster boundary, as base::graphemeBoundaries gives it.
std::vector<std::size_t> clusterBoundaries(std::string_view text);

}  // namespace normalith
