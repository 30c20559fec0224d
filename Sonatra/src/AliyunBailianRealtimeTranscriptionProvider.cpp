/*
 * Opens a realtime transcription session over a websocket. startSession derives the request and
 * the protocol kind from the stored settings and credentials, connects, then builds the protocol's
 * first message and hands it with the open socket to the session class.
 */
#include <sonatra/AliyunBailianRealtimeTranscriptionProvider.h>

#include <sonatra/AliyunBailianRealtimeTranscriptionSession.h>

#include "RealtimeProviderSupport.h"

namespace sonatra {

AliyunBailianRealtimeTranscriptionProvider::AliyunBailianRealtimeTranscriptionProvider(
    base::URL baseURL, std::string configurationID, std::string modelID, std::shared_ptr<const SonatraCredentialStore> credentialStore,
    std::shared_ptr<SonatraWebSocketConnector> connector)
    : baseURL_(std::move(baseURL)), configurationID_(std::move(configurationID)), modelID_(std::move(modelID)),
      credentialStore_(std::move(credentialStore)), connector_(std::move(connector)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> AliyunBailianRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    auto [websocket, kind] = AliyunRealtimeSupport::websocketRequest(baseURL_, configurationID_, modelID_, *credentialStore_);
    auto connection = co_await connector_->connect(websocket);
    // The two protocols take languages differently: fun starts a task under kind.taskID with a
    // list of hints, the other sends a session update with a single language.
    std::string start = kind.protocol == AliyunRealtimeSupport::Kind::Protocol::fun
                            ? AliyunRealtimeSupport::runTask(kind.taskID, modelID_, request.languageRoute.providerLanguageHints)
                            : AliyunRealtimeSupport::sessionUpdate(modelID_, request.languageRoute.providerLanguage);
    // The lambda is a coroutine whose captures live in the closure, not in its frame, so the
    // closure must stay alive until open has finished.
    co_return co_await detail::afterConnecting(
        connection, [kind = kind, modelID = modelID_, start = std::move(start)](std::shared_ptr<SonatraWebSocketConnection> opened)
                        -> QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> {
            co_return co_await AliyunBailianRealtimeTranscriptionSession::open(opened, kind, modelID, start);
        });
}

}  // namespace sonatra
