#include <sonatra/realtime/SonioxRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/SonioxRealtimeStartMessageBuilder.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionSession.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

namespace sonatra {

SonioxRealtimeTranscriptionProvider::SonioxRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                                                         TranscriptionProviderOptions providerOptions,
                                                                         std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                                                         std::shared_ptr<SonatraWebSocketConnector> connector)
    : baseURL_(std::move(baseURL)), configurationID_(std::move(configurationID)), modelID_(std::move(modelID)),
      providerOptions_(std::move(providerOptions)), credentialStore_(std::move(credentialStore)), connector_(std::move(connector)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> SonioxRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const std::string key = detail::requiredAPIKey(*credentialStore_, configurationID_);
    auto connection = co_await connector_->connect(detail::realtimeRequest(baseURL_, "Bearer " + key));
    detail::ClosesOnFailure guard(connection);
    std::string start = SonioxRealtimeStartMessageBuilder::message(modelID_, request.languageRoute, providerOptions_, request.promptHint, 16000, 1);
    co_await connection->send(std::move(start));
    std::shared_ptr<RealtimeTranscriptionSession> session = SonioxRealtimeTranscriptionSession::open(connection);
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
