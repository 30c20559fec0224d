#pragma once

#include <keelbase/presentation/RewriteChoice.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// Turns a language model's raw answer into the text the system uses.
namespace PromptOutputParser {

// Removes U+200B, U+200C, U+200D and U+FEFF; nothing else changes, nothing is trimmed.
std::string stripInvisibleCharacters(std::string_view text);
// The invisible characters removed, then only what lies between the first "<output>" and the
// "</output>" after it (when both are there), trimmed.
std::string extractOutput(std::string_view answer);

// A reply that is a JSON array of strings (optionally in a code fence), trimmed, blanks dropped;
// absent when there is no such list or it is only the input cut at its line breaks.
std::optional<std::vector<std::string>> parseMultipleChoices(std::string_view reply,
                                                             const std::optional<std::string>& originalInput = std::nullopt);
// Choices as objects with "text", "start" and "end" (offsets in characters, clamped to the
// input), else as plain strings spanning the whole input; absent as above.
std::optional<std::vector<keelbase::RewriteChoice>> parseMultipleChoicesStructured(
    std::string_view reply, const std::optional<std::string>& originalInput = std::nullopt);

}  // namespace PromptOutputParser

}  // namespace sonatra
