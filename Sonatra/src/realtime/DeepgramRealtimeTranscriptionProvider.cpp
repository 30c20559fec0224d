#include <sonatra/realtime/DeepgramRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/DeepgramRealtimeSupport.h>
#include <sonatra/realtime/DeepgramRealtimeTranscriptionSession.h>

namespace sonatra {

DeepgramRealtimeTranscriptionProvider::DeepgramRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                                                             TranscriptionProviderOptions providerOptions,
                                                                             std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                                                             std::shared_ptr<SonatraWebSocketConnector> connector)
    : baseURL_(std::move(baseURL)), configurationID_(std::move(configurationID)), modelID_(std::move(modelID)),
      providerOptions_(std::move(providerOptions)), credentialStore_(std::move(credentialStore)), connector_(std::move(connector)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> DeepgramRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const URLRequest websocket = DeepgramRealtimeSupport::websocketRequest(baseURL_, configurationID_, modelID_, request.languageRoute.providerLanguage,
                                                                           providerOptions_, *credentialStore_);
    auto connection = co_await connector_->connect(websocket);
    std::shared_ptr<RealtimeTranscriptionSession> session = DeepgramRealtimeTranscriptionSession::open(std::move(connection));
    co_return session;
}

}  // namespace sonatra
