#pragma once

#include "Dictionary.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

class NormalizedCharacters;

// One entry of a conversion chain: its dictionaries applied together in one left-to-right pass.
// At each character the first dictionary with a match wins with its longest key; replaced text
// is not scanned again. Characters are grapheme clusters, compared in NFC. Immutable.
class ConverterStep {
public:
    explicit ConverterStep(std::vector<Dictionary> dicts);

    std::string convert(std::string_view text) const;
    // Converts the beginning of `text` that no text after it can change, appends its conversion
    // to `output` and returns its length in bytes. With `complete`, nothing comes after it and
    // that is the whole text; otherwise it ends before a cut that leaves the characters whole,
    // and before the last characters that a longest key could reach past. Converting the rest with
    // what follows gives the output of converting the whole.
    std::size_t convertSettled(std::string_view text, bool complete, std::string& output) const;

    const std::vector<Dictionary>& dicts() const { return dicts_; }
    // The longest key of each dictionary, in characters; 0 for an empty one.
    const std::vector<std::size_t>& maxKeyLengths() const { return maxKeyLengths_; }

private:
    struct Match {
        const std::string* value;
        std::size_t length;  // in characters
    };
    std::optional<Match> match(const NormalizedCharacters& characters, std::size_t position) const;

    std::vector<Dictionary> dicts_;
    std::vector<std::size_t> maxKeyLengths_;
    std::size_t longestKey_ = 0;  // of all the dictionaries, in characters
};

}  // namespace hanzary
