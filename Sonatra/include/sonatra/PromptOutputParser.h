#pragma once

#include <string>
#include <string_view>

namespace sonatra {

// Turns a language model's raw answer into the text the system uses.
namespace PromptOutputParser {

// Removes U+200B, U+200C, U+200D and U+FEFF; nothing else changes, nothing is trimmed.
std::string stripInvisibleCharacters(std::string_view text);
// The invisible characters removed, then only what lies between the first "<output>" and the
// "</output>" after it (when both are there), trimmed.
std::string extractOutput(std::string_view answer);

}  // namespace PromptOutputParser

}  // namespace sonatra
