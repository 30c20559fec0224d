#include "TextCharacters.h"

#include <base/Text.h>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace hanzary {
namespace {

// A code point that breaks from every neighbour of the same kind: ASCII, the unified
// ideographs, and whatever else the break rules treat as Other or as a control. Between two
// such code points there is always a boundary, except inside CR LF.
bool breaksFromItsKind(UChar32 c) {
    if (c < 0x80 || (c >= 0x4E00 && c <= 0x9FFF)) return true;
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF;
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point that begins at `offset`, negative for an ill-formed sequence; `end` is set past
// what it took.
UChar32 codePointAt(std::string_view text, std::size_t offset, std::size_t& end) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    const auto available = static_cast<int32_t>(std::min<std::size_t>(U8_MAX_LENGTH, text.size() - offset));
    int32_t length = 0;
    UChar32 c;
    U8_NEXT(bytes, length, available, c);
    end = offset + static_cast<std::size_t>(length);
    return c;
}

const icu::Normalizer2* nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

}  // namespace

std::vector<std::size_t> characterBoundaries(std::string_view text) {
    std::vector<std::size_t> boundaries;
    boundaries.reserve(text.size() / 3 + 2);
    boundaries.push_back(0);
    forEachCharacterEnd(text, [&](std::size_t end) { boundaries.push_back(end); });
    return boundaries;
}

bool splitsAtCodePoints(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0 || !breaksFromItsKind(c)) return false;
    }
    return true;
}

bool isNfc(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const icu::Normalizer2* normalizer = nfc();
    if (!normalizer) return false;
    // Text of code points below U+0300 (none composes with a following one of them) and of
    // inert ones (never changed, never joined) is its own NFC form; that is most text, and the
    // test costs less than the normaliser's own.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    bool plain = true;
    for (int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
        if (plain && c >= 0x300 && !(c >= 0x4E00 && c <= 0x9FFF) && !normalizer->isInert(c)) plain = false;
    }
    if (plain) return true;
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = normalizer->isNormalizedUTF8(icu::StringPiece(text.data(), length), status);
    return U_SUCCESS(status) && normalized;
}

// A byte that is no continuation byte begins a code point (or an ill-formed sequence) however the
// text before it decodes, so the search can go backwards a byte at a time.
std::size_t lastIndependentCut(std::string_view text) {
    for (std::size_t cut = text.size(); cut-- > 1;) {
        if (isContinuationByte(text[cut])) continue;
        std::size_t end = 0;
        const UChar32 after = codePointAt(text, cut, end);
        if (after < 0 || !breaksFromItsKind(after)) continue;
        std::size_t start = cut - 1;
        while (start > 0 && cut - start < U8_MAX_LENGTH && isContinuationByte(text[start])) --start;
        const UChar32 before = codePointAt(text, start, end);
        if (end == cut && before >= 0 && breaksFromItsKind(before) && !(before == '\r' && after == '\n')) return cut;
    }
    return 0;
}

NormalizedCharacters::NormalizedCharacters(std::string_view text) : text_(text), sourceBoundaries_(characterBoundaries(text)) {
    if (isNfc(text)) return;
    // Character by character, so that character i keeps its own slice of the composed text.
    composed_.reserve(text.size());
    composedBoundaries_.reserve(sourceBoundaries_.size());
    composedBoundaries_.push_back(0);
    for (std::size_t i = 0; i < count(); ++i) {
        const std::string_view character = source(i);
        if (character.size() == 1)
            composed_ += character;  // ASCII, or a stray byte that no key holds, is its own normal form
        else
            composed_ += base::nfcNormalized(character);
        composedBoundaries_.push_back(composed_.size());
    }
}

std::string_view NormalizedCharacters::source(std::size_t index) const {
    return text_.substr(sourceBoundaries_[index], sourceBoundaries_[index + 1] - sourceBoundaries_[index]);
}

std::string_view NormalizedCharacters::normalized(std::size_t first, std::size_t length) const {
    const bool own = composedBoundaries_.empty();
    const auto& boundaries = own ? sourceBoundaries_ : composedBoundaries_;
    const std::string_view text = own ? text_ : std::string_view(composed_);
    return text.substr(boundaries[first], boundaries[first + length] - boundaries[first]);
}

}  // namespace hanzary
