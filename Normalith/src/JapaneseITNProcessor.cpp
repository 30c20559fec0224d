/*
 * Normalizes Japanese through the Chinese processor, swapping 時 and 円 for private-use marks
 * beforehand and turning the marks that are left back into the characters afterwards.
 */
#include <normalith/JapaneseITNProcessor.h>

#include "JapaneseMarks.h"
#include "Substrings.h"

namespace normalith {

JapaneseITNProcessor::JapaneseITNProcessor() : chineseProcessor(false) {}

std::string JapaneseITNProcessor::normalize(std::string_view text) const {
    std::string marked = replacingOccurrences(replacingOccurrences(std::string(text), "時", hourMark), "円", yenMark);
    std::string result = chineseProcessor.normalize(marked);
    return replacingOccurrences(replacingOccurrences(std::move(result), hourMark, "時"), yenMark, "円");
}

}  // namespace normalith
