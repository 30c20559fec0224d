#pragma once

// The characters (extended grapheme clusters) of a text and its NFC form, found without ICU's
// break iterator and normaliser for the common text that needs neither.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

// The byte offset of every character boundary, 0 and the end included ({0} for "").
std::vector<std::size_t> characterBoundaries(std::string_view text);
// The same into `boundaries`, whose room is kept for the next text.
void characterBoundaries(std::string_view text, std::vector<std::size_t>& boundaries);

// Whether the text is well-formed UTF-8 in NFC.
bool isNfc(std::string_view text);

// A text cut into characters, each also in NFC: character i is source(i) as written and
// normalized(i, 1) composed. Keeps a view of the text, which must outlive it.
class NormalizedCharacters {
public:
    explicit NormalizedCharacters(std::string_view text);

    std::size_t count() const { return sourceBoundaries_.size() - 1; }
    std::string_view source(std::size_t index) const;
    // Characters [first, first + length) in NFC, each composed on its own.
    std::string_view normalized(std::size_t first, std::size_t length) const;

private:
    std::string_view text_;
    std::vector<std::size_t> sourceBoundaries_;
    // Empty where the text is its own NFC form; then the source's boundaries hold.
    std::string composed_;
    std::vector<std::size_t> composedBoundaries_;
};

}  // namespace hanzary
