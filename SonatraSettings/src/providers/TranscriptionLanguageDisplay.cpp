/*
 * Turns a language code into a readable name through ICU. title() tries a series of lookups, each
 * through displayName(), which returns nothing for a failure or an echoed code so that the next
 * one gets its turn; the upper-cased code is the last resort.
 */
#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <optional>

namespace sonatrasettings {

namespace {

using DisplayFunction = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

// The ICU id of a BCP 47 tag ("zh-Hans" → "zh_Hans"); the text itself when it is no tag.
std::string icuLocaleID(const std::string& identifier) {
    std::array<char, ULOC_FULLNAME_CAPACITY> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    int32_t parsed = 0;
    const int32_t length = uloc_forLanguageTag(identifier.c_str(), buffer.data(), int32_t(buffer.size()), &parsed, &status);
    // ICU stops at the first malformed part and still reports success, so a tag parsed only in
    // part is refused; its valid beginning could name a different language.
    if (U_FAILURE(status) || length <= 0 || parsed != int32_t(identifier.size())) return identifier;
    return std::string(buffer.data(), std::size_t(length));
}

// Brings both spellings to one form for the echo check: "zh_Hans" and "zh-Hans" both become
// "zh-hans".
std::string comparable(std::string text) {
    std::replace(text.begin(), text.end(), '_', '-');
    return base::lowercased(text);
}

// ICU answers an unknown code with the code itself; that echo is no name.
std::optional<std::string> displayName(DisplayFunction function, const std::string& identifier, const std::string& localeID,
                                       const std::string& inLocale) {
    std::array<UChar, 256> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = function(localeID.c_str(), inLocale.c_str(), buffer.data(), int32_t(buffer.size()), &status);
    // A name longer than the buffer is reported as a failure too, so it counts as no name rather
    // than being cut short.
    if (U_FAILURE(status) || length <= 0) return std::nullopt;
    std::string name;
    icu::UnicodeString(buffer.data(), std::min(length, int32_t(buffer.size()))).toUTF8String(name);
    if (name.empty() || comparable(name) == comparable(identifier) || comparable(name) == comparable(localeID)) return std::nullopt;
    return name;
}

}  // namespace

std::string TranscriptionLanguageDisplay::title(std::string_view code, std::string_view locale) {
    if (code == "auto") return base::Localizer::string("SonatraSettings", "Shared.AutoDetectOption");
    std::string identifier(code);
    std::replace(identifier.begin(), identifier.end(), '_', '-');
    const std::string localeID = icuLocaleID(identifier), inLocale(locale);
    // The order favours detail: the full name in the asked locale, then the full name in English,
    // and only then the bare language, which leaves out script and region.
    if (auto name = displayName(uloc_getDisplayName, identifier, localeID, inLocale)) return *name;
    if (auto name = displayName(uloc_getDisplayName, identifier, localeID, "en")) return *name;
    if (auto name = displayName(uloc_getDisplayLanguage, identifier, localeID, inLocale)) return *name;
    // With no name found, "xx-yy" is shown as "XX-YY".
    return base::uppercased(identifier);
}

std::string TranscriptionLanguageDisplay::processLocale() { return icu::Locale::getDefault().getName(); }

}  // namespace sonatrasettings
