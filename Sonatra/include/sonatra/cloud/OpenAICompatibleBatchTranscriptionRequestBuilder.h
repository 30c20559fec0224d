#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/URLRequest.h>

#include <base/URL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The multipart POST to "audio/transcriptions" with a bearer key.
class OpenAICompatibleBatchTranscriptionRequestBuilder {
public:
    explicit OpenAICompatibleBatchTranscriptionRequestBuilder(std::shared_ptr<const SonatraCredentialStore> credentialStore)
        : credentialStore_(std::move(credentialStore)) {}

    // The WAV first (no frames fail), then the key; empty fields are not sent.
    URLRequest request(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID,
                       const std::vector<PCMFrame>& audioFrames, const std::optional<std::string>& language,
                       const std::optional<std::string>& prompt, std::optional<double> temperature) const;
    // 80 ms of silence at 16 kHz and only the model.
    URLRequest validationRequest(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID) const;

private:
    URLRequest make(const base::URL& baseURL, const std::string& configurationID, const base::Bytes& wav,
                    const std::vector<std::pair<std::string, std::string>>& fields) const;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
};

}  // namespace sonatra
