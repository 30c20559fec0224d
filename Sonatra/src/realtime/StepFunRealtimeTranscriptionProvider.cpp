#include <sonatra/realtime/StepFunRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/StepFunRealtimeSupport.h>
#include <sonatra/realtime/StepFunRealtimeTranscriptionSession.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

namespace sonatra {

StepFunRealtimeTranscriptionProvider::StepFunRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> StepFunRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const std::string key = detail::requiredAPIKey(*endpoint_.credentialStore, endpoint_.configurationID);
    auto connecting = endpoint_.connector->connect(detail::realtimeRequest(endpoint_.baseURL, "Bearer " + key));
    auto connection = co_await std::move(connecting);
    detail::ClosesOnFailure guard(connection);
    std::string update = StepFunRealtimeSupport::sessionUpdate(endpoint_.modelID, request.languageRoute.providerLanguage, request.promptHint);
    auto opening = StepFunRealtimeTranscriptionSession::open(connection, std::move(update));
    std::shared_ptr<RealtimeTranscriptionSession> session = co_await std::move(opening);
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
