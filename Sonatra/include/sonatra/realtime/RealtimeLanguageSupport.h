#pragma once

#include <optional>
#include <string>

namespace sonatra {

namespace RealtimeLanguageSupport {

// The route's language as a realtime request names it: trimmed; none for no code, a blank one
// or "auto"; "zh" for exactly "zh-Hans" or "zh-Hant". Case is kept and compared exactly.
std::optional<std::string> normalized(const std::optional<std::string>& code);

}  // namespace RealtimeLanguageSupport

}  // namespace sonatra
