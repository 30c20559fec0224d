#include <sonatra/cloud/OpenAICompatibleBatchTranscriptionRequestBuilder.h>

#include "CloudRequestSupport.h"

#include <sonatra/llm/AIProviderURLBuilder.h>
#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/transport/MultipartUpload.h>

namespace sonatra {

URLRequest OpenAICompatibleBatchTranscriptionRequestBuilder::make(const base::URL& baseURL, const std::string& configurationID,
                                                                  const base::Bytes& wav,
                                                                  const std::vector<std::pair<std::string, std::string>>& fields) const {
    const auto key = detail::requiredAPIKey(*credentialStore_, configurationID);
    const auto upload = MultipartUpload::make(MultipartUpload::compacted(fields), wav);
    return detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL, "audio/transcriptions"),
                               {{"Authorization", "Bearer " + key}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

URLRequest OpenAICompatibleBatchTranscriptionRequestBuilder::request(const base::URL& baseURL, const std::string& configurationID,
                                                                     const std::string& modelID, const std::vector<PCMFrame>& audioFrames,
                                                                     const std::optional<std::string>& language,
                                                                     const std::optional<std::string>& prompt,
                                                                     std::optional<double> temperature) const {
    const auto wav = AudioWAVEncoder::encodePCM16(audioFrames);
    return make(baseURL, configurationID, wav,
                {{"model", modelID},
                 {"language", language.value_or("")},
                 {"prompt", prompt.value_or("")},
                 {"temperature", temperature ? detail::temperatureText(*temperature) : ""}});
}

URLRequest OpenAICompatibleBatchTranscriptionRequestBuilder::validationRequest(const base::URL& baseURL,
                                                                               const std::string& configurationID,
                                                                               const std::string& modelID) const {
    return make(baseURL, configurationID, AudioWAVEncoder::silentWAV(16000, 80), {{"model", modelID}});
}

}  // namespace sonatra
