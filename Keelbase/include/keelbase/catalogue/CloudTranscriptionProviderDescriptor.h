#pragma once

#include <keelbase/catalogue/CloudRealtimeTranscriptionAPI.h>
#include <keelbase/catalogue/CloudTranscriptionCredentialField.h>
#include <keelbase/catalogue/CloudTranscriptionProviderAPI.h>
#include <keelbase/catalogue/TranscriptionProviderModelOption.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// How a cloud speech service is reached and which models it offers. Data only: the clients
// choose their request format by the API kinds.
struct CloudTranscriptionProviderDescriptor {
    std::optional<base::URL> baseURL;
    std::optional<base::URL> realtimeBaseURL;
    std::string defaultBatchModel;
    std::optional<std::string> defaultRealtimeModel;
    std::optional<base::URL> apiKeyURL;
    std::optional<base::URL> consoleURL;
    CloudTranscriptionProviderAPI batchAPI = CloudTranscriptionProviderAPI::openAICompatible;
    std::optional<CloudRealtimeTranscriptionAPI> realtimeAPI;
    std::vector<TranscriptionProviderModelOption> batchModelOptions;
    std::vector<TranscriptionProviderModelOption> realtimeModelOptions;
    std::vector<CloudTranscriptionCredentialField> credentialFields;

    friend bool operator==(const CloudTranscriptionProviderDescriptor&, const CloudTranscriptionProviderDescriptor&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::CloudTranscriptionProviderDescriptor> {
    using R = keelbase::CloudTranscriptionProviderDescriptor;
    static constexpr std::tuple list{
        Field{"baseURL", &R::baseURL},
        Field{"realtimeBaseURL", &R::realtimeBaseURL},
        Field{"defaultBatchModel", &R::defaultBatchModel},
        Field{"defaultRealtimeModel", &R::defaultRealtimeModel},
        Field{"apiKeyURL", &R::apiKeyURL},
        Field{"consoleURL", &R::consoleURL},
        Field{"batchAPI", &R::batchAPI},
        Field{"realtimeAPI", &R::realtimeAPI},
        Field{"batchModelOptions", &R::batchModelOptions},
        Field{"realtimeModelOptions", &R::realtimeModelOptions},
        Field{"credentialFields", &R::credentialFields},
    };
};
