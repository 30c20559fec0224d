// Arbitrary bytes through the entry in French, Italian or Spanish, picked by the first byte; the
// rest is the text (ill-formed UTF-8 read as U+FFFD). The output must be well-formed, and each
// language's tokens of the text must concatenate back to it.
#include <normalith/Normalith.h>

#include "../src/RomanceReading.h"
#include "FuzzText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace normalith::fuzzing;
    namespace romance = normalith::romance;
    if (size == 0) return 0;
    static const char* const languages[] = {"fr", "it", "es"};
    const char* language = languages[data[0] % 3];
    const std::string text = wellFormedText(data + 1, size - 1);
    for (const auto characters : {romance::frenchWordCharacters, romance::italianWordCharacters, romance::spanishWordCharacters}) {
        if (!tokensRebuild(normalith::tokenize(text, characters), text)) std::abort();
    }
    if (!isWellFormed(normalith::Normalith::normalize(text, language))) std::abort();
    return 0;
}
