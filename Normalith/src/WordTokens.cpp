#include "WordTokens.h"

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace normalith {
namespace {

bool isWordCharacter(std::string_view cluster, std::u32string_view extraCharacters) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(cluster.data());
    const auto length = static_cast<int32_t>(cluster.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
        const bool alphanumeric = (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
        if (!alphanumeric && extraCharacters.find(static_cast<char32_t>(c)) == std::u32string_view::npos) return false;
    }
    return true;
}

}  // namespace

Tokens tokenize(std::string_view text, std::u32string_view extraCharacters) {
    Tokens tokens;
    const auto boundaries = base::graphemeBoundaries(text);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const std::string_view cluster = text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]);
        const bool isWord = isWordCharacter(cluster, extraCharacters);
        if (tokens.empty() || tokens.back().isWord != isWord) {
            tokens.push_back({std::string(cluster), isWord});
        } else {
            tokens.back().text += cluster;
        }
    }
    return tokens;
}

bool isSpaceSeparator(const Tokens& tokens, std::size_t index) {
    return index < tokens.size() && !tokens[index].isWord && tokens[index].text == " ";
}

}  // namespace normalith
