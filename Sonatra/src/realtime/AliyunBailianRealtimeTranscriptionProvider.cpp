#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionSession.h>

#include "RealtimeProviderSupport.h"

namespace sonatra {

AliyunBailianRealtimeTranscriptionProvider::AliyunBailianRealtimeTranscriptionProvider(
    base::URL baseURL, std::string configurationID, std::string modelID, std::shared_ptr<const SonatraCredentialStore> credentialStore,
    std::shared_ptr<SonatraWebSocketConnector> connector)
    : baseURL_(std::move(baseURL)), configurationID_(std::move(configurationID)), modelID_(std::move(modelID)),
      credentialStore_(std::move(credentialStore)), connector_(std::move(connector)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> AliyunBailianRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const auto opening = AliyunRealtimeSupport::websocketRequest(baseURL_, configurationID_, modelID_, *credentialStore_);
    const AliyunRealtimeSupport::Kind& kind = opening.second;
    auto connection = co_await connector_->connect(opening.first);
    detail::ClosesOnFailure guard(connection);
    std::string start = kind.protocol == AliyunRealtimeSupport::Kind::Protocol::fun
                            ? AliyunRealtimeSupport::runTask(kind.taskID, modelID_, request.languageRoute.providerLanguageHints)
                            : AliyunRealtimeSupport::sessionUpdate(modelID_, request.languageRoute.providerLanguage);
    std::shared_ptr<RealtimeTranscriptionSession> session =
        co_await AliyunBailianRealtimeTranscriptionSession::open(connection, kind, modelID_, std::move(start));
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
