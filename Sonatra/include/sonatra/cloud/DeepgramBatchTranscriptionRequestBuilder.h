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

// The POST of the bare WAV to "listen" with a "Token" key and the options as query items.
class DeepgramBatchTranscriptionRequestBuilder {
public:
    explicit DeepgramBatchTranscriptionRequestBuilder(std::shared_ptr<const SonatraCredentialStore> credentialStore)
        : credentialStore_(std::move(credentialStore)) {}

    // "language" only when it is neither empty nor "auto"; the prompt as "keyterm" for the Nova-3
    // and Flux models, as "keywords" for the older ones.
    URLRequest request(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID,
                       const std::vector<PCMFrame>& audioFrames, const std::optional<std::string>& language,
                       const std::optional<std::string>& prompt) const;
    URLRequest validationRequest(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID) const;

private:
    URLRequest make(const base::URL& baseURL, const std::string& configurationID, base::Bytes wav,
                    const std::vector<std::pair<std::string, std::string>>& query) const;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
};

}  // namespace sonatra
