/*
 * Chooses the language by trying sources in turn and stopping at the first that answers: the hint,
 * two characters taken as Japanese, the recogniser, and last the script of the text. A hint that
 * matches no listed prefix ends the search with "unknown", unless it is empty or "auto".
 */
#include "LanguageResolution.h"

#include <base/Text.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <utility>

namespace normalith {
namespace {

// Calls `visit` with each scalar of the text until it returns true; whether one did.
template <typename Visit>
bool anyScalar(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // U8_NEXT is used with 32-bit offsets here, so text beyond INT32_MAX bytes is not looked at.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // Ill-formed bytes give a negative value and are skipped.
        if (c >= 0 && visit(c)) return true;
    }
    return false;
}

// Whether the text's first characters are `prefix`, a whole character compared with a whole one.
bool beginsWith(const std::string& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    const auto boundaries = base::graphemeBoundaries(text);
    return std::binary_search(boundaries.begin(), boundaries.end(), prefix.size());
}

std::string languageFromHint(const std::string& hint) {
    const std::pair<std::string_view, std::string_view> prefixes[] = {
        {"zh", "zh"}, {"ja", "ja"}, {"jp", "ja"}, {"ko", "ko"}, {"kr", "ko"},
        {"en", "en"}, {"fr", "fr"}, {"es", "es"}, {"it", "it"},
    };
    for (const auto& [prefix, language] : prefixes) {
        if (beginsWith(hint, prefix)) return std::string(language);
    }
    return "";
}

std::string languageFromScript(std::string_view text) {
    std::string language = "unknown";
    anyScalar(text, [&](UChar32 c) {
        // Han characters serve both languages, so kana anywhere in the text decide: 漢字です gives
        // "ja", 漢字 alone "zh".
        if (c >= 0x4E00 && c <= 0x9FFF) language = hasJapaneseKana(text) ? "ja" : "zh";
        else if (c >= 0x3040 && c <= 0x30FF) language = "ja";
        else if (c >= 0xAC00 && c <= 0xD7AF) language = "ko";
        else return false;
        return true;
    });
    return language;
}

}  // namespace

std::string resolveLanguage(std::string_view text, std::string_view hint, const LanguageRecognizer& recognizer) {
    const std::string h = base::trimmed(base::lowercased(hint));
    if (std::string language = languageFromHint(h); !language.empty()) return language;
    if (!h.empty() && h != "auto") return "unknown";

    if (text.find("時") != std::string_view::npos || text.find("円") != std::string_view::npos) return "ja";
    if (const auto dominant = recognizer.dominantLanguage(text)) {
        // Cut to two characters, so a code such as "zh-Hant" counts as "zh"; a language outside
        // the list falls through to the script test.
        const std::string code = base::graphemePrefix(*dominant, 2);
        if (std::find(supportedLanguages.begin(), supportedLanguages.end(), code) != supportedLanguages.end()) return code;
    }
    return languageFromScript(text);
}

bool hasJapaneseKana(std::string_view text) {
    return anyScalar(text, [](UChar32 c) { return c >= 0x3040 && c <= 0x30FF; });
}

}  // namespace normalith
