/*
 * Picks the language code to send to a provider, preferring the wanted one and falling back to
 * what the descriptor lists.
 */
#include <sonatra/runtime/TranscriptionLanguageResolver.h>

#include <algorithm>

namespace sonatra::TranscriptionLanguageResolver {

std::string language(const std::optional<std::string_view>& code, const keelbase::TranscriptionProviderDescriptor& descriptor) {
    const auto& supported = descriptor.supportedLanguages;
    const auto lists = [&](std::string_view candidate) { return std::ranges::find(supported, candidate) != supported.end(); };
    const std::string wanted = code && !code->empty() ? std::string(*code) : "auto";
    if (lists(wanted)) return wanted;
    // With no "auto" in the list, the first concrete language stands in: {"en", "ja"} gives "en".
    if (wanted == "auto") {
        auto first = std::ranges::find_if(supported, [](const std::string& entry) { return entry != "auto"; });
        if (first != supported.end()) return *first;
    }
    // Plain "zh" is tried first, then either script, so "zh-Hant" can resolve to "zh-Hans".
    if (wanted == "zh-Hans" || wanted == "zh-Hant")
        for (std::string_view chinese : {"zh", "zh-Hans", "zh-Hant"})
            if (lists(chinese)) return std::string(chinese);
    if (!supported.empty()) return supported.front();
    return "auto";
}

}  // namespace sonatra::TranscriptionLanguageResolver
