#include <sonatra/realtime/SonioxRealtimeTokenAccumulator.h>

#include <base/Text.h>

#include <algorithm>

namespace sonatra {
namespace {

bool isMarker(const SonioxRealtimeToken& token) {
    const std::string word = base::lowercased(base::trimmed(token.text));
    return word == "<end>" || word == "<fin>";
}

bool isTranslation(const SonioxRealtimeToken& token) {
    if (!token.translationStatus) return false;
    const std::string status = base::lowercased(*token.translationStatus);
    return status.find("translation") != std::string::npos && status.find("source") == std::string::npos;
}

// Chinese codes in one spelling; any other code with "-" for "_", its case kept.
std::string normalizedLanguage(std::string code) {
    std::replace(code.begin(), code.end(), '_', '-');
    const std::string lowered = base::lowercased(code);
    if (lowered == "zh-cn" || lowered == "zh-hans") return "zh-Hans";
    if (lowered == "zh-tw" || lowered == "zh-hk" || lowered == "zh-hant") return "zh-Hant";
    return code;
}

}  // namespace

std::string SonioxRealtimeTokenAccumulator::ingest(const std::vector<SonioxRealtimeToken>& tokens) {
    std::string finals, tentative;
    for (const auto& token : tokens) {
        if (isMarker(token)) continue;
        (token.isFinal ? finals : tentative) += token.text;
        if (!token.isFinal || isTranslation(token) || !token.language) continue;
        if (const std::string language = base::trimmed(*token.language); !language.empty())
            finalizedSourceLanguages_.insert(normalizedLanguage(language));
    }
    if (!finals.empty()) committedText_ = finals.starts_with(committedText_) ? finals : committedText_ + finals;
    tentativeText_ = tentative;
    return displayText();
}

std::optional<std::string> SonioxRealtimeTokenAccumulator::detectedLanguage() const {
    if (finalizedSourceLanguages_.size() != 1) return std::nullopt;
    return *finalizedSourceLanguages_.begin();
}

}  // namespace sonatra
