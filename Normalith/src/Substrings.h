#pragma once

#include <string>
#include <string_view>

namespace normalith {

// Every occurrence of `target`, left to right, replaced by `replacement`; what a replacement
// inserts is not searched again.
std::string replacingOccurrences(std::string text, std::string_view target, std::string_view replacement);

}  // namespace normalith
