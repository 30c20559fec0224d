#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <keelbase/providers/AIProviderValidationState.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <base/CancellationToken.h>
#include <base/Date.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// Tests a cloud speech provider's key and model by transcribing 80 ms of silence through the
// provider's own batch flow. Never throws: every failure is a failed state with its redacted
// text; both states carry `now`.
class CloudTranscriptionValidationClient {
public:
    CloudTranscriptionValidationClient(std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                       std::shared_ptr<SonatraHTTPClient> httpClient)
        : credentialStore_(std::move(credentialStore)), httpClient_(std::move(httpClient)) {}

    // The configuration id defaults to the provider id; a blank model to the catalogue's.
    QCoro::Task<keelbase::AIProviderValidationState> validate(keelbase::TranscriptionProviderDescriptor provider,
                                                              std::optional<std::string> configurationID,
                                                              std::optional<std::string> modelID, base::Date now,
                                                              base::CancellationToken token = {}) const;

private:
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
    std::shared_ptr<SonatraHTTPClient> httpClient_;
};

}  // namespace sonatra
