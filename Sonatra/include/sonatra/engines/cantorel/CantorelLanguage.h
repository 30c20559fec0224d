#pragma once

#include <optional>
#include <string>

namespace sonatra {

// The language codes the Cantorel adapters hand their engines. Comparisons are exact.
namespace CantorelLanguage {

// None for none, "" or "auto" (the engine detects it); any other code unchanged.
std::optional<std::string> plain(const std::optional<std::string>& language);
// As plain, and both Chinese scripts are "zh".
std::optional<std::string> chineseScript(const std::optional<std::string>& language);

}  // namespace CantorelLanguage

}  // namespace sonatra
