#include "ConverterStep.h"

#include <base/Text.h>

#include <algorithm>

namespace hanzary {
namespace {

std::size_t longestKeyLength(const Dictionary& dictionary) {
    std::size_t longest = 0;
    for (const auto& entry : dictionary) longest = std::max(longest, base::graphemeCount(entry.first));
    return longest;
}

// The text in NFC, formed character by character so that character i of the text is the
// slice [boundaries[i], boundaries[i + 1]) of the result.
std::string normalizedByCharacter(std::string_view text, const std::vector<std::size_t>& characters,
                                  std::vector<std::size_t>& boundaries) {
    std::string normalized;
    normalized.reserve(text.size());
    boundaries.reserve(characters.size());
    boundaries.push_back(0);
    for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
        const std::string_view character = text.substr(characters[i], characters[i + 1] - characters[i]);
        if (character.size() == 1)
            normalized += character;  // ASCII, or a stray byte that no key holds, is its own normal form
        else
            normalized += base::nfcNormalized(character);
        boundaries.push_back(normalized.size());
    }
    return normalized;
}

}  // namespace

ConverterStep::ConverterStep(std::vector<Dictionary> dicts) : dicts_(std::move(dicts)) {
    maxKeyLengths_.reserve(dicts_.size());
    for (const auto& dictionary : dicts_) maxKeyLengths_.push_back(longestKeyLength(dictionary));
}

// The longest key of the first dictionary that has one at character `position`.
std::optional<ConverterStep::Match> ConverterStep::match(std::string_view normalized,
                                                         const std::vector<std::size_t>& boundaries,
                                                         std::size_t position) const {
    const std::size_t remaining = boundaries.size() - 1 - position;
    const std::size_t begin = boundaries[position];
    for (std::size_t d = 0; d < dicts_.size(); ++d) {
        for (std::size_t length = std::min(remaining, maxKeyLengths_[d]); length >= 1; --length) {
            const auto found = dicts_[d].find(normalized.substr(begin, boundaries[position + length] - begin));
            if (found != dicts_[d].end()) return Match{&found->second, length};
        }
    }
    return std::nullopt;
}

std::string ConverterStep::convert(std::string_view text) const {
    if (text.empty()) return {};
    const std::vector<std::size_t> characters = base::graphemeBoundaries(text);
    std::vector<std::size_t> boundaries;
    const std::string normalized = normalizedByCharacter(text, characters, boundaries);
    const std::size_t count = characters.size() - 1;

    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < count;) {
        if (const auto found = match(normalized, boundaries, i)) {
            result += *found->value;
            i += found->length;
        } else {
            result += text.substr(characters[i], characters[i + 1] - characters[i]);
            ++i;
        }
    }
    return result;
}

}  // namespace hanzary
