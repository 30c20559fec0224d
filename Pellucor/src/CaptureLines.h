#pragma once

#include <string_view>
#include <vector>

namespace pellucor {

// The non-empty lines of UTF-8 text, split at LF, VT, FF, CR, CR LF (one break), NEL (U+0085),
// LINE SEPARATOR (U+2028) and PARAGRAPH SEPARATOR (U+2029).
std::vector<std::string_view> captureLines(std::string_view text);

}  // namespace pellucor
