/*
 * Asks CLD2 for the main language of a text and gives its code, or none when the text has no
 * letters or the language is unknown.
 */
#include <normalith/Cld2LanguageRecognizer.h>

#include <cld2/public/compact_lang_det.h>

#include <climits>

namespace normalith {

std::optional<std::string> Cld2LanguageRecognizer::dominantLanguage(std::string_view text) const {
    // CLD2 takes the length as an int, so only the first INT_MAX bytes of a longer text are
    // judged.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) text = text.substr(0, INT_MAX);
    CLD2::Language top3[3];
    int percent3[3];
    double scores3[3];
    int letterBytes = 0;
    bool reliable = false;
    int validPrefixBytes = 0;
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        text.data(), static_cast<int>(text.size()), true, nullptr, 0, top3, percent3, scores3, nullptr, &letterBytes,
        &reliable, &validPrefixBytes);
    // Without a single letter ("123") CLD2 still answers English, its default.
    if (letterBytes == 0) return std::nullopt;
    const std::string code = CLD2::LanguageCode(language);
    if (code == "un") return std::nullopt;  // unknown
    return code;
}

}  // namespace normalith
