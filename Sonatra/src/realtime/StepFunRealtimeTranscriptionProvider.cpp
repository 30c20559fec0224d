#include <sonatra/realtime/StepFunRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/StepFunRealtimeSupport.h>
#include <sonatra/realtime/StepFunRealtimeTranscriptionSession.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

namespace sonatra {

StepFunRealtimeTranscriptionProvider::StepFunRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                                                           std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                                                           std::shared_ptr<SonatraWebSocketConnector> connector)
    : baseURL_(std::move(baseURL)), configurationID_(std::move(configurationID)), modelID_(std::move(modelID)),
      credentialStore_(std::move(credentialStore)), connector_(std::move(connector)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> StepFunRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const std::string key = detail::requiredAPIKey(*credentialStore_, configurationID_);
    auto connection = co_await connector_->connect(detail::realtimeRequest(baseURL_, "Bearer " + key));
    detail::ClosesOnFailure guard(connection);
    std::string update = StepFunRealtimeSupport::sessionUpdate(modelID_, request.languageRoute.providerLanguage, request.promptHint);
    std::shared_ptr<RealtimeTranscriptionSession> session = co_await StepFunRealtimeTranscriptionSession::open(connection, std::move(update));
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
