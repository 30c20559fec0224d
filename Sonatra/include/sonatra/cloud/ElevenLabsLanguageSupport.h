#pragma once

#include <optional>
#include <string>

namespace sonatra {

// The three-letter code the speech-to-text service of ElevenLabs takes for a route's language.
namespace ElevenLabsLanguageSupport {

// None for no code, "auto", or a code it does not know; Chinese variants give "zho".
std::optional<std::string> normalized(const std::optional<std::string>& code);

}  // namespace ElevenLabsLanguageSupport

}  // namespace sonatra
