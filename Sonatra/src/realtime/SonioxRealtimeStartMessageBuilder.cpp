#include <sonatra/realtime/SonioxRealtimeStartMessageBuilder.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {
namespace {

std::optional<std::string> optionString(const char* key, const TranscriptionProviderOptions& options) {
    const auto found = options.find(key);
    if (found == options.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    std::string trimmed = base::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace

std::string SonioxRealtimeStartMessageBuilder::message(const std::string& modelID, const ResolvedASRLanguageRoute& languageRoute,
                                                       const TranscriptionProviderOptions& providerOptions,
                                                       const std::optional<std::string>& promptHint, int sampleRate, int channelCount) {
    base::Json object = {{"model", modelID}, {"audio_format", "pcm_s16le"}, {"sample_rate", sampleRate}, {"num_channels", channelCount}};
    if (!languageRoute.providerLanguageHints.empty()) object["language_hints"] = languageRoute.providerLanguageHints;
    for (const char* id : {"language_hints_strict", "enable_speaker_diarization", "enable_language_identification"}) {
        const auto found = providerOptions.find(id);
        const bool* flag = found == providerOptions.end() ? nullptr : found->second.booleanValue();
        if (flag && *flag) object[id] = true;
    }
    const auto termsOption = optionString("context_terms", providerOptions);
    const std::vector<std::string> terms = termsOption ? detail::terms(*termsOption, ",\n") : std::vector<std::string>{};
    auto description = optionString("context_description", providerOptions);
    if (!description) description = promptHint;
    if (!terms.empty()) {
        object["context"] = {{"terms", terms}};
        if (description && !description->empty()) object["context"]["text"] = *description;
    } else if (description) {
        object["context"] = base::Json::object();
        if (!description->empty()) object["context"]["text"] = *description;
    }
    return detail::sortedJson(object);
}

}  // namespace sonatra
