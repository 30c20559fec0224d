/*
 * Ties the language choice to the processors: normalize resolves a language, fetches the matching
 * processor and runs the text through it. The recogniser and the processors are function-local
 * statics, so callers share one of each, and prepare can build them ahead of the first text.
 */
#include <normalith/Normalith.h>

#include <normalith/ChineseITNProcessor.h>
#include <normalith/EnglishITNProcessor.h>
#include <normalith/FrenchITNProcessor.h>
#include <normalith/ItalianITNProcessor.h>
#include <normalith/JapaneseITNProcessor.h>
#include <normalith/KoreanITNProcessor.h>
#include <normalith/SpanishITNProcessor.h>

#include <normalith/Cld2LanguageRecognizer.h>
#include "LanguageResolution.h"

#include <base/Text.h>

namespace normalith::Normalith {
namespace {

// Each processor is built on the first use of its language (once, even when threads race)
// and only read afterwards. Text of no language comes back as it is.
const ITNLanguageProcessor* processorFor(const std::string& language) {
    if (language == "zh") {
        static const ChineseITNProcessor chineseProcessor(true);
        return &chineseProcessor;
    }
    if (language == "ja") {
        static const JapaneseITNProcessor japaneseProcessor;
        return &japaneseProcessor;
    }
    if (language == "ko") {
        static const KoreanITNProcessor koreanProcessor;
        return &koreanProcessor;
    }
    if (language == "en") {
        static const EnglishITNProcessor englishProcessor;
        return &englishProcessor;
    }
    if (language == "fr") {
        static const FrenchITNProcessor frenchProcessor;
        return &frenchProcessor;
    }
    if (language == "es") {
        static const SpanishITNProcessor spanishProcessor;
        return &spanishProcessor;
    }
    if (language == "it") {
        static const ItalianITNProcessor italianProcessor;
        return &italianProcessor;
    }
    // Reached for "unknown" and for any code without a branch above, so a language added to
    // supportedLanguages also needs a branch here.
    return nullptr;
}

const LanguageRecognizer& recognizer() {
    static const Cld2LanguageRecognizer recognizer;
    return recognizer;
}

}  // namespace

std::string normalize(std::string_view text, std::string_view language) {
    // Blank text returns before the recogniser or a processor is built.
    if (base::isBlank(text)) return std::string(text);
    const ITNLanguageProcessor* processor = processorFor(resolveLanguage(text, language, recognizer()));
    return processor ? processor->normalize(text) : std::string(text);
}

// Optional: it only moves the cost of construction to a moment the caller picks, and calling it
// again builds nothing new.
void prepare() {
    recognizer();
    for (const std::string_view language : supportedLanguages) processorFor(std::string(language));
}

}  // namespace normalith::Normalith
