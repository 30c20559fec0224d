/*
 * Splits transcribed text into display tokens and judges whether it is mainly CJK. Both methods
 * walk the text by grapheme cluster, so a base letter and its combining marks are never separated,
 * and both classify each cluster with the same helpers. Nothing is kept between calls.
 */
#include <mireluneoverlays/TranscriptionDisplayTokenizer.h>

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <utility>

namespace mireluneoverlays {

namespace {

// Both ends are inclusive.
struct ScalarRange {
    UChar32 first, last;
};

// Ideographs, kana, Hangul syllables and the fullwidth forms; not CJK symbols and punctuation.
constexpr ScalarRange cjkRanges[] = {
    {0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}, {0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xAC00, 0xD7AF}, {0xFF00, 0xFFEF},
};

std::vector<UChar32> scalars(std::string_view character) {
    std::vector<UChar32> result;
    for (std::int32_t at = 0; at < std::int32_t(character.size());) {
        UChar32 scalar;
        // U8_NEXT moves `at` forward itself. Ill-formed bytes give a negative value, which falls
        // in none of the CJK ranges.
        U8_NEXT(character.data(), at, std::int32_t(character.size()), scalar);
        result.push_back(scalar);
    }
    return result;
}

// One matching scalar is enough to make the whole cluster CJK.
bool isCJK(std::string_view character) {
    for (const UChar32 scalar : scalars(character))
        for (const auto& range : cjkRanges)
            if (scalar >= range.first && scalar <= range.last) return true;
    return false;
}

bool isWhiteSpace(std::string_view character) {
    const auto all = scalars(character);
    return !all.empty() && u_isUWhiteSpace(all.front());
}

// Neighbouring boundaries delimit one cluster, so n + 1 boundaries give n views. The views point
// into `text`, which must outlive them.
std::vector<std::string_view> characters(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    std::vector<std::string_view> result;
    for (std::size_t i = 1; i < boundaries.size(); ++i) result.push_back(text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
    return result;
}

}  // namespace

// White space ends a token and is dropped, a CJK cluster stands alone, and everything else gathers
// in the buffer: "hi 你好ok" gives "hi", "你", "好", "ok".
std::vector<std::string> TranscriptionDisplayTokenizer::tokens(std::string_view text) {
    std::vector<std::string> result;
    std::string buffer;
    const auto flush = [&] {
        // The exchange empties the buffer for the next token; the check keeps repeated spaces from
        // producing empty tokens.
        if (!buffer.empty()) result.push_back(std::exchange(buffer, {}));
    };
    for (const std::string_view character : characters(text)) {
        if (isWhiteSpace(character)) {
            flush();
        } else if (isCJK(character)) {
            flush();
            result.emplace_back(character);
        } else {
            buffer += character;
        }
    }
    flush();
    return result;
}

bool TranscriptionDisplayTokenizer::isPrimarilyCJK(std::string_view text) {
    double counted = 0, cjk = 0;
    for (const std::string_view character : characters(text)) {
        if (isWhiteSpace(character)) continue;
        ++counted;
        cjk += isCJK(character);
    }
    // The comparison is strict: two CJK clusters out of five are not enough, three are. Empty or
    // blank text gives false without dividing by zero.
    return counted > 0 && cjk / counted > 0.4;
}

}  // namespace mireluneoverlays
