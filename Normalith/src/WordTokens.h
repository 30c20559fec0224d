#pragma once

// A text seen as alternating runs of word characters and of other characters, as the
// Latin-script processors read it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace normalith {

struct Token {
    std::string text;  // exactly as in the input
    bool isWord = false;

    bool operator==(const Token&) const = default;
};
using Tokens = std::vector<Token>;

// Runs of word characters (clusters whose every scalar is a letter, a mark, a digit or one of
// `extraCharacters`) and runs of everything else. The tokens alternate in kind and concatenate
// to the text.
Tokens tokenize(std::string_view text, std::u32string_view extraCharacters);

// Whether tokens[index] exists and is exactly one space.
bool isSpaceSeparator(const Tokens& tokens, std::size_t index);

}  // namespace normalith
