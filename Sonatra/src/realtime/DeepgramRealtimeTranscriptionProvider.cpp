#include <sonatra/realtime/DeepgramRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/DeepgramRealtimeSupport.h>
#include <sonatra/realtime/DeepgramRealtimeTranscriptionSession.h>

namespace sonatra {

DeepgramRealtimeTranscriptionProvider::DeepgramRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint,
                                                                         TranscriptionProviderOptions providerOptions)
    : endpoint_(std::move(endpoint)), providerOptions_(std::move(providerOptions)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> DeepgramRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const URLRequest websocket =
        DeepgramRealtimeSupport::websocketRequest(endpoint_.baseURL, endpoint_.configurationID, endpoint_.modelID,
                                                  request.languageRoute.providerLanguage, providerOptions_, *endpoint_.credentialStore);
    auto connecting = endpoint_.connector->connect(websocket);
    auto connection = co_await std::move(connecting);
    std::shared_ptr<RealtimeTranscriptionSession> session = DeepgramRealtimeTranscriptionSession::open(std::move(connection));
    co_return session;
}

}  // namespace sonatra
