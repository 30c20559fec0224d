#include "ConverterStep.h"

#include "TextCharacters.h"

#include <algorithm>

namespace hanzary {

ConverterStep::ConverterStep(std::vector<Dictionary> dicts) : dicts_(std::move(dicts)) {
    maxKeyLengths_.reserve(dicts_.size());
    for (const auto& dictionary : dicts_) maxKeyLengths_.push_back(dictionary.maxKeyLength());
    if (!maxKeyLengths_.empty()) longestKey_ = *std::max_element(maxKeyLengths_.begin(), maxKeyLengths_.end());
}

// The longest key of the first dictionary that has one at character `position`: each
// dictionary's probe grows while the characters are still the beginning of one of its keys.
std::optional<ConverterStep::Match> ConverterStep::match(const NormalizedCharacters& characters, std::size_t position) const {
    const std::size_t remaining = characters.count() - position;
    for (std::size_t d = 0; d < dicts_.size(); ++d) {
        const Dictionary& dictionary = dicts_[d];
        std::optional<Match> longest;
        std::uint64_t hash = Dictionary::emptyHash;
        const std::size_t limit = std::min(remaining, maxKeyLengths_[d]);
        for (std::size_t length = 1; length <= limit; ++length) {
            hash = Dictionary::extended(hash, characters.normalized(position + length - 1, 1));
            const auto found = dictionary.find(hash, characters.normalized(position, length));
            if (found.probe == Dictionary::Probe::absent) break;
            if (found.probe == Dictionary::Probe::key) longest = Match{found.value, length};
        }
        if (longest) return longest;
    }
    return std::nullopt;
}

std::string ConverterStep::convert(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    convertSettled(text, true, result);
    return result;
}

std::size_t ConverterStep::convertSettled(std::string_view text, bool complete, std::string& output) const {
    const std::string_view whole = complete ? text : text.substr(0, lastIndependentCut(text));
    if (whole.empty()) return 0;
    const NormalizedCharacters characters(whole);
    // Short of the end, a match is known once as many characters follow as the longest key has.
    const auto settled = [&](std::size_t position) { return complete || characters.count() - position >= longestKey_; };
    std::size_t i = 0;
    while (i < characters.count() && settled(i)) {
        if (const auto found = match(characters, i)) {
            output += *found->value;
            i += found->length;
        } else {
            output += characters.source(i);
            ++i;
        }
    }
    return characters.offset(i);
}

}  // namespace hanzary
