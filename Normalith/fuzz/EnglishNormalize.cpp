// Arbitrary bytes through the English processor (ill-formed UTF-8 read as U+FFFD): the output
// must be well-formed, and the tokens of the input must concatenate back to it.
#include <normalith/EnglishITNProcessor.h>

#include "../src/EnglishTokens.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool isWellFormed(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const normalith::EnglishITNProcessor english;
    std::string text;
    icu::UnicodeString::fromUTF8(icu::StringPiece(reinterpret_cast<const char*>(data), static_cast<int32_t>(size))).toUTF8String(text);

    std::string joined;
    const auto tokens = normalith::english::tokenize(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].text.empty() || (i > 0 && tokens[i].isWord == tokens[i - 1].isWord)) std::abort();
        joined += tokens[i].text;
    }
    if (joined != text) std::abort();
    if (!isWellFormed(english.normalize(text))) std::abort();
    return 0;
}
