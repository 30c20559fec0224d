#include <sonatra/engines/cantorel/CantorelLanguage.h>

namespace sonatra::CantorelLanguage {

std::optional<std::string> plain(const std::optional<std::string>& language) {
    if (!language || language->empty() || *language == "auto") return std::nullopt;
    return language;
}

std::optional<std::string> chineseScript(const std::optional<std::string>& language) {
    auto code = plain(language);
    if (code == "zh-Hans" || code == "zh-Hant") return "zh";
    return code;
}

}  // namespace sonatra::CantorelLanguage
