#pragma once

// The characters (extended grapheme clusters) of a text and its NFC form, found without ICU's
// break iterator and normaliser for the common text that needs neither.
#include <base/Text.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

// The byte offset of every character boundary, 0 and the end included ({0} for "").
std::vector<std::size_t> characterBoundaries(std::string_view text);

// Whether the text is well-formed UTF-8 whose every code point is a character of its own (CR LF
// aside): each breaks from every neighbour of its kind, as ASCII and the unified ideographs do.
// Most text is, and needs no break iterator to be cut into characters.
bool splitsAtCodePoints(std::string_view text);

// Calls `visit(end)` with the byte offset where each character of the text ends, in order.
template <class Visit>
void forEachCharacterEnd(std::string_view text, Visit&& visit);

// Whether the text is well-formed UTF-8 in NFC.
bool isNfc(std::string_view text);

// The last offset short of the text's end where the text can be cut in two whose characters, and
// their NFC forms, are those of the whole text: between two well-formed code points that each
// break from their kind (CR LF aside). 0 where there is none.
std::size_t lastIndependentCut(std::string_view text);

// A text cut into characters, each also in NFC: character i is source(i) as written and
// normalized(i, 1) composed. Keeps a view of the text, which must outlive it.
class NormalizedCharacters {
public:
    explicit NormalizedCharacters(std::string_view text);

    std::size_t count() const { return sourceBoundaries_.size() - 1; }
    // The byte offset in the text where character `index` begins; the text's size for count().
    std::size_t offset(std::size_t index) const { return sourceBoundaries_[index]; }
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

template <class Visit>
void forEachCharacterEnd(std::string_view text, Visit&& visit) {
    if (!splitsAtCodePoints(text)) {
        const auto boundaries = base::graphemeBoundaries(text);
        for (std::size_t i = 1; i < boundaries.size(); ++i) visit(boundaries[i]);
        return;
    }
    for (std::size_t offset = 0; offset < text.size();) {
        const auto lead = static_cast<unsigned char>(text[offset]);
        if (lead == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n')
            offset += 2;
        else
            offset += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        visit(offset);
    }
}

}  // namespace hanzary
