/*
 * Numbers each placeholder by the count of texts hidden so far; the record only grows, so no
 * number repeats within one object.
 */
#include "Protection.h"

#include "Substrings.h"

namespace normalith {

std::string Protection::hide(std::string text) {
    std::string placeholder = open_ + std::to_string(record_.size()) + close_;
    record_.emplace_back(placeholder, std::move(text));
    return placeholder;
}

std::string Protection::restore(std::string text) const {
    for (const auto& [placeholder, hidden] : record_) text = replacingOccurrences(std::move(text), placeholder, hidden);
    return text;
}

}  // namespace normalith
