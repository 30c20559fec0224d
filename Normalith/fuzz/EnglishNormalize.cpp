// Arbitrary bytes through the English processor (ill-formed UTF-8 read as U+FFFD): the output
// must be well-formed, and the tokens of the input must concatenate back to it.
#include <normalith/EnglishITNProcessor.h>

#include "../src/EnglishTokens.h"
#include "FuzzText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace normalith::fuzzing;
    static const normalith::EnglishITNProcessor english;
    const std::string text = wellFormedText(data, size);
    if (!tokensRebuild(normalith::english::tokenize(text), text)) std::abort();
    if (!isWellFormed(english.normalize(text))) std::abort();
    return 0;
}
