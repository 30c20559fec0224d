#include <sonatra/realtime/RealtimeLanguageSupport.h>

#include <base/Text.h>

namespace sonatra {

std::optional<std::string> RealtimeLanguageSupport::normalized(const std::optional<std::string>& code) {
    if (!code) return std::nullopt;
    std::string text = base::trimmed(*code);
    if (text.empty() || text == "auto") return std::nullopt;
    if (text == "zh-Hans" || text == "zh-Hant") return "zh";
    return text;
}

}  // namespace sonatra
