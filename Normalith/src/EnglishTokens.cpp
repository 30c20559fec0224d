#include "EnglishTokens.h"

#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace normalith::english {
namespace {

bool isWordScalar(UChar32 c) {
    if (c == '\'' || c == '&' || c == '-') return true;
    return c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isWordCharacter(std::string_view cluster) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(cluster.data());
    const auto length = static_cast<int32_t>(cluster.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (!isWordScalar(c)) return false;
    }
    return true;
}

}  // namespace

Tokens tokenize(std::string_view text) {
    Tokens tokens;
    const auto boundaries = base::graphemeBoundaries(text);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const std::string_view cluster = text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]);
        const bool isWord = isWordCharacter(cluster);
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

std::size_t nextWord(const Tokens& tokens, std::size_t index) {
    return isSpaceSeparator(tokens, index + 1) ? index + 2 : index + 1;
}

std::string lowerAt(const Tokens& tokens, std::size_t index) {
    return index < tokens.size() ? base::lowercased(tokens[index].text) : std::string();
}

}  // namespace normalith::english
