#include <sonatra/realtime/SonioxRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/SonioxRealtimeStartMessageBuilder.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionSession.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

namespace sonatra {

SonioxRealtimeTranscriptionProvider::SonioxRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint,
                                                                         TranscriptionProviderOptions providerOptions)
    : endpoint_(std::move(endpoint)), providerOptions_(std::move(providerOptions)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> SonioxRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const std::string key = detail::requiredAPIKey(*endpoint_.credentialStore, endpoint_.configurationID);
    auto connecting = endpoint_.connector->connect(detail::realtimeRequest(endpoint_.baseURL, "Bearer " + key));
    auto connection = co_await std::move(connecting);
    detail::ClosesOnFailure guard(connection);
    std::string start =
        SonioxRealtimeStartMessageBuilder::message(endpoint_.modelID, request.languageRoute, providerOptions_, request.promptHint, 16000, 1);
    auto sending = connection->send(std::move(start));
    co_await std::move(sending);
    std::shared_ptr<RealtimeTranscriptionSession> session = SonioxRealtimeTranscriptionSession::open(connection);
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
