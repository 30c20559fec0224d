/*
 * Runs UTF-8 text through the ICU transform that an ID names, by way of UTF-16 and back, and gives
 * nullopt when ICU cannot create that transform.
 */
#include <base/Text.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace base {

std::optional<std::string> transliterated(std::string_view text, std::string_view transformID) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(icu::StringPiece(transformID.data(), static_cast<int32_t>(transformID.size())));
    std::unique_ptr<icu::Transliterator> transform(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    // An unknown or malformed ID ends here, before the text itself is converted.
    if (U_FAILURE(status) || !transform) return std::nullopt;
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    transform->transliterate(value);
    std::string result;
    value.toUTF8String(result);
    return result;
}

}  // namespace base
