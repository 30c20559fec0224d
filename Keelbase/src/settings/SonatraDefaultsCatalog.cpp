/*
 * Supplies the default transcription providers and two fixed lists of language codes, all by const
 * reference. The providers come from the catalogue, which in turn uses the language lists, so
 * dependencies must run in that one direction.
 */
#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/catalogue/TranscriptionProviderCatalog.h>

namespace keelbase {

const std::vector<TranscriptionProviderDescriptor>& SonatraDefaults::transcriptionProviders() {
    // The static holds a reference and not a copy, so the vector remains the catalogue's own.
    static const std::vector<TranscriptionProviderDescriptor>& providers = TranscriptionProviderCatalog::expandedProviders();
    return providers;
}

// Plain constant data: the catalogue reads these lists, so they must never read the catalogue.
const std::vector<std::string>& SonatraDefaults::whisperLanguages() {
    // Codes are not all two letters long: "zh-Hans", "haw" and "yue" are here too. There is no
    // "auto" entry, which the capability resolver looks for when a backend has no cloud provider.
    static const std::vector<std::string> codes{
        "en", "zh", "zh-Hans", "zh-Hant", "de", "es", "ru", "ko", "fr", "ja", "pt", "tr", "pl", "ca", "nl", "ar", "sv",
        "it", "id", "hi", "fi", "vi", "he", "uk", "el", "ms", "cs", "ro", "da", "hu", "ta", "no", "th", "ur", "hr", "bg",
        "lt", "la", "mi", "ml", "cy", "sk", "te", "fa", "lv", "bn", "sr", "az", "sl", "kn", "et", "mk", "br", "eu", "is",
        "hy", "ne", "mn", "bs", "kk", "sq", "sw", "gl", "mr", "pa", "si", "km", "sn", "yo", "so", "af", "oc", "ka", "be",
        "tg", "sd", "gu", "am", "yi", "lo", "uz", "fo", "ht", "ps", "tk", "nn", "mt", "sa", "lb", "my", "bo", "tl", "mg",
        "as", "tt", "haw", "ln", "ha", "ba", "jw", "su", "yue",
    };
    return codes;
}

const std::vector<std::string>& SonatraDefaults::parakeetV3Languages() {
    static const std::vector<std::string> codes{"bg", "hr", "cs", "da", "nl", "en", "et", "fi", "fr", "de", "el", "hu", "it",
                                                "lv", "lt", "mt", "pl", "pt", "ro", "sk", "sl", "es", "sv", "ru", "uk"};
    return codes;
}

}  // namespace keelbase
