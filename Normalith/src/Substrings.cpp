#include "Substrings.h"

namespace normalith {

std::string replacingOccurrences(std::string text, std::string_view target, std::string_view replacement) {
    if (target.empty()) return text;
    for (auto at = text.find(target); at != std::string::npos; at = text.find(target, at + replacement.size())) {
        text.replace(at, target.size(), replacement);
    }
    return text;
}

}  // namespace normalith
