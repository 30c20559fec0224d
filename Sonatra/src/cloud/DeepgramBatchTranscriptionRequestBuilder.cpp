#include <sonatra/cloud/DeepgramBatchTranscriptionRequestBuilder.h>

#include "CloudRequestSupport.h"

#include <sonatra/llm/AIProviderURLBuilder.h>
#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Text.h>

namespace sonatra {
namespace {

// Nova-3 and Flux take vocabulary as "keyterm" and refuse "keywords", which the older families
// (Nova-2, Nova, Enhanced, Base) take.
std::string vocabularyParameter(const std::string& modelID) {
    const std::string model = base::lowercased(modelID);
    return model.starts_with("nova-3") || model.starts_with("flux") ? "keyterm" : "keywords";
}

}  // namespace

URLRequest DeepgramBatchTranscriptionRequestBuilder::make(const base::URL& baseURL, const std::string& configurationID, base::Bytes wav,
                                                          const std::vector<std::pair<std::string, std::string>>& query) const {
    const auto key = detail::requiredAPIKey(*credentialStore_, configurationID);
    const auto url = detail::withQuery(AIProviderURLBuilder::appendingPath(baseURL, "listen"), query);
    if (!url) throw SonatraProviderError::missingBaseURL();
    return detail::postRequest(*url, {{"Authorization", "Token " + key}, {"Content-Type", "audio/wav"}}, std::move(wav));
}

URLRequest DeepgramBatchTranscriptionRequestBuilder::request(const base::URL& baseURL, const std::string& configurationID,
                                                             const std::string& modelID, const std::vector<PCMFrame>& audioFrames,
                                                             const std::optional<std::string>& language,
                                                             const std::optional<std::string>& prompt) const {
    auto wav = AudioWAVEncoder::encodePCM16(audioFrames);
    std::vector<std::pair<std::string, std::string>> query{{"model", modelID}, {"smart_format", "true"}};
    if (language && !language->empty() && *language != "auto") query.emplace_back("language", *language);
    if (prompt && !prompt->empty()) query.emplace_back(vocabularyParameter(modelID), *prompt);
    return make(baseURL, configurationID, std::move(wav), query);
}

URLRequest DeepgramBatchTranscriptionRequestBuilder::validationRequest(const base::URL& baseURL, const std::string& configurationID,
                                                                       const std::string& modelID) const {
    return make(baseURL, configurationID, AudioWAVEncoder::silentWAV(16000, 80), {{"model", modelID}, {"smart_format", "true"}});
}

}  // namespace sonatra
