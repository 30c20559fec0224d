/*
 * Tokenizes English text with ', & and - counted as word characters, and lets callers step from
 * word to word and read tokens by index.
 */
#include "EnglishTokens.h"

#include <base/Text.h>

namespace normalith::english {

Tokens tokenize(std::string_view text) { return normalith::tokenize(text, U"'&-"); }

std::size_t nextWord(const Tokens& tokens, std::size_t index) {
    return isSpaceSeparator(tokens, index + 1) ? index + 2 : index + 1;
}

std::string lowerAt(const Tokens& tokens, std::size_t index) {
    return index < tokens.size() ? base::lowercased(tokens[index].text) : std::string();
}

}  // namespace normalith::english
