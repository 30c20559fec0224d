#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionSession.h>

#include "RealtimeProviderSupport.h"

namespace sonatra {

AliyunBailianRealtimeTranscriptionProvider::AliyunBailianRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint)
    : endpoint_(std::move(endpoint)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> AliyunBailianRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const auto opening =
        AliyunRealtimeSupport::websocketRequest(endpoint_.baseURL, endpoint_.configurationID, endpoint_.modelID, *endpoint_.credentialStore);
    const AliyunRealtimeSupport::Kind& kind = opening.second;
    auto connecting = endpoint_.connector->connect(opening.first);
    auto connection = co_await std::move(connecting);
    detail::ClosesOnFailure guard(connection);
    std::string start = kind.protocol == AliyunRealtimeSupport::Kind::Protocol::fun
                            ? AliyunRealtimeSupport::runTask(kind.taskID, endpoint_.modelID, request.languageRoute.providerLanguageHints)
                            : AliyunRealtimeSupport::sessionUpdate(endpoint_.modelID, request.languageRoute.providerLanguage);
    auto openingSession = AliyunBailianRealtimeTranscriptionSession::open(connection, kind, endpoint_.modelID, std::move(start));
    std::shared_ptr<RealtimeTranscriptionSession> session = co_await std::move(openingSession);
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
