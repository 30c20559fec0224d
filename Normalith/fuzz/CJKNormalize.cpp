// Arbitrary bytes through the entry: the first byte picks the language, the rest is the text
// (ill-formed UTF-8 read as U+FFFD). The output must be well-formed and hold no more of the
// private-use placeholder characters U+E001..U+E006 than the input did.
#include <normalith/Normalith.h>

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The number of placeholder characters, or -1 when the text is not well-formed UTF-8.
int placeholderCount(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int count = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return -1;
        if (c >= 0xE001 && c <= 0xE006) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const languages[] = {"zh", "ja", "ko", "auto", ""};
    const char* language = languages[data[0] % 5];
    std::string text;
    icu::UnicodeString::fromUTF8(icu::StringPiece(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1)))
        .toUTF8String(text);

    const std::string written = normalith::Normalith::normalize(text, language);
    const int after = placeholderCount(written);
    if (after < 0 || after > placeholderCount(text)) std::abort();
    return 0;
}
