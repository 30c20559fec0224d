#pragma once

// The English processor's view of a text: alternating runs of word and other characters.
#include "WordTokens.h"

namespace normalith::english {

using normalith::isSpaceSeparator;
using normalith::Token;
using normalith::Tokens;

// Runs of word characters (clusters of letters, marks and digits, "'", "&" and "-") and runs of
// everything else. The tokens alternate in kind and concatenate to the text.
Tokens tokenize(std::string_view text);

// The position of the word after tokens[index], across at most one space.
std::size_t nextWord(const Tokens& tokens, std::size_t index);
// The lower-cased text of tokens[index], or "" past the end.
std::string lowerAt(const Tokens& tokens, std::size_t index);

}  // namespace normalith::english
