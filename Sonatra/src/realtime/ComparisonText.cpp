#include "ComparisonText.h"

#include <base/Text.h>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace sonatra::detail {
namespace {

bool isKept(UChar32 scalar) { return (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0; }

bool isHalfwidthOrFullwidthForm(UChar32 scalar) { return scalar >= 0xFF00 && scalar <= 0xFFEF; }

// Case folding, then canonical decomposition without the nonspacing marks, then the
// compatibility form of the width variants.
icu::UnicodeString folded(std::string_view character) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    static const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKCInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(character.data(), static_cast<int32_t>(character.size())));
    text.foldCase();
    const icu::UnicodeString decomposed = decomposition->normalize(text, status);
    icu::UnicodeString result;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 scalar = decomposed.char32At(i);
        i += U16_LENGTH(scalar);
        if (u_charType(scalar) == U_NON_SPACING_MARK) continue;
        if (isHalfwidthOrFullwidthForm(scalar))
            result += compatibility->normalize(icu::UnicodeString(scalar), status);
        else
            result.append(scalar);
    }
    return U_SUCCESS(status) ? result : text;
}

}  // namespace

ComparisonText::ComparisonText(std::string_view text) : prefixEnds{0} {
    const std::vector<std::size_t> boundaries = base::graphemeBoundaries(text);
    for (std::size_t index = 0; index + 1 < boundaries.size(); ++index) {
        const std::string_view character = text.substr(boundaries[index], boundaries[index + 1] - boundaries[index]);
        const std::size_t end = boundaries[index + 1];
        // Most transcripts are mostly ASCII, which folds without ICU.
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
            const char c = character[0];
            if (c >= 'A' && c <= 'Z') scalars.push_back(static_cast<char32_t>(c - 'A' + 'a'));
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) scalars.push_back(static_cast<char32_t>(c));
            else continue;
            prefixEnds.push_back(end);
            continue;
        }
        const icu::UnicodeString form = folded(character);
        for (int32_t i = 0; i < form.length();) {
            const UChar32 scalar = form.char32At(i);
            i += U16_LENGTH(scalar);
            if (!isKept(scalar)) continue;
            scalars.push_back(static_cast<char32_t>(scalar));
            prefixEnds.push_back(end);
        }
    }
}

}  // namespace sonatra::detail
