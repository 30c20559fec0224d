#include <sonatra/realtime/DeepgramRealtimeSupport.h>

#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeLanguageSupport.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

URLRequest DeepgramRealtimeSupport::websocketRequest(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID,
                                                     const std::optional<std::string>& language,
                                                     const TranscriptionProviderOptions& providerOptions,
                                                     const SonatraCredentialStore& credentialStore) {
    const std::string key = detail::requiredAPIKey(credentialStore, configurationID);
    const std::string basePath = baseURL.path();
    const std::string path = base::lowercased(basePath).ends_with("/listen") ? basePath : detail::pathEndingIn(basePath, "listen");
    detail::QueryItems query{{"model", modelID}, {"encoding", "linear16"}, {"sample_rate", "16000"}, {"channels", "1"}, {"interim_results", "true"}};
    if (auto code = RealtimeLanguageSupport::normalized(language)) query.emplace_back("language", *code);
    for (const char* option : {"smart_format", "punctuate", "diarize"}) {
        const auto found = providerOptions.find(option);
        if (found == providerOptions.end()) continue;
        if (const bool* flag = found->second.booleanValue()) query.emplace_back(option, *flag ? "true" : "false");
    }
    const auto url = detail::websocketURL(baseURL, path, query);
    if (!url) throw SonatraProviderError::missingBaseURL();
    return detail::realtimeRequest(*url, "Token " + key);
}

std::optional<TranscriptionPartialResult> DeepgramRealtimeSupport::partial(const base::Json& object) {
    const base::Json* type = RealtimeJSON::member(object, {"type"});
    if (!type || *type != "Results") return std::nullopt;
    const base::Json* alternatives = RealtimeJSON::member(object, {"channel", "alternatives"});
    if (!alternatives || !alternatives->is_array()) return std::nullopt;
    for (const auto& alternative : *alternatives)
        if (!alternative.is_object()) return std::nullopt;
    const auto text = alternatives->empty() ? std::nullopt : RealtimeJSON::string(RealtimeJSON::member(alternatives->front(), {"transcript"}));
    if (!text) return std::nullopt;
    return TranscriptionPartialResult{*text, RealtimeJSON::boolean(RealtimeJSON::member(object, {"is_final"})).value_or(false), std::nullopt};
}

}  // namespace sonatra
