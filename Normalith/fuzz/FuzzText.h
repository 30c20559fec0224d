#pragma once

// What the fuzz targets check of a text.
#include "../src/WordTokens.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>

namespace normalith::fuzzing {

// The bytes as UTF-8, each ill-formed sequence read as U+FFFD.
inline std::string wellFormedText(const uint8_t* data, size_t size) {
    std::string text;
    icu::UnicodeString::fromUTF8(icu::StringPiece(reinterpret_cast<const char*>(data), static_cast<int32_t>(size))).toUTF8String(text);
    return text;
}

inline bool isWellFormed(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Whether the tokens are non-empty, alternate in kind and concatenate to the text.
inline bool tokensRebuild(const Tokens& tokens, const std::string& text) {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].text.empty() || (i > 0 && tokens[i].isWord == tokens[i - 1].isWord)) return false;
        joined += tokens[i].text;
    }
    return joined == text;
}

}  // namespace normalith::fuzzing
