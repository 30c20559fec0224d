#include <sonatra/realtime/OpenAIRealtimeTranscriptionProvider.h>

#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>
#include <sonatra/realtime/OpenAIRealtimeTranscriptionSession.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/TransportError.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

#include <platform/Scheduler.h>

#include <base/JsonCoding.h>

#include <QAbstractSocket>

namespace sonatra {
namespace {

// The first event must announce the session. Its wait ends with the request's time-out,
// counted from connect.
QCoro::Task<void> waitForInitialSessionEvent(std::shared_ptr<SonatraWebSocketConnection> connection, platform::Duration timeout) {
    auto expired = std::make_shared<bool>(false);
    const auto timer = platform::Scheduler::shared().after(timeout, [expired, weak = std::weak_ptr(connection)] {
        *expired = true;
        if (auto alive = weak.lock()) alive->cancel();
    });
    base::Bytes message;
    try {
        message = co_await connection->receive();
    } catch (...) {
        timer.cancel();
        if (*expired)
            throw TransportError(TransportError::Kind::timedOut, QAbstractSocket::SocketTimeoutError,
                                 "The realtime service did not announce the session in time.");
        throw;
    }
    timer.cancel();
    const base::Json event = base::parseJson(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    const base::Json* type = event.is_object() ? RealtimeJSON::member(event, {"type"}) : nullptr;
    if (!type || !type->is_string() || *type != "session.created")
        throw SonatraProviderError::invalidResponse();
}

}  // namespace

OpenAIRealtimeTranscriptionProvider::OpenAIRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint)
    : endpoint_(std::move(endpoint)) {}

URLRequest OpenAIRealtimeTranscriptionProvider::websocketRequest() const {
    const std::string key = detail::requiredAPIKey(*endpoint_.credentialStore, endpoint_.configurationID);
    const auto url = detail::websocketURL(endpoint_.baseURL, detail::pathEndingIn(endpoint_.baseURL.path(), "realtime"),
                                          detail::QueryItems{{"intent", "transcription"}});
    if (!url) throw SonatraProviderError::missingBaseURL();
    return detail::realtimeRequest(*url, "Bearer " + key);
}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> OpenAIRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken) {
    const URLRequest websocket = websocketRequest();
    auto connecting = endpoint_.connector->connect(websocket);
    auto connection = co_await std::move(connecting);
    detail::ClosesOnFailure guard(connection);
    std::string update = OpenAIRealtimeTranscriptionMessageBuilder::sessionUpdate(endpoint_.modelID, request.languageRoute.providerLanguage,
                                                                                  request.promptHint);
    auto waitingForInitialSessionEvent = waitForInitialSessionEvent(connection, websocket.timeoutInterval);
    co_await std::move(waitingForInitialSessionEvent);
    auto opening = OpenAIRealtimeTranscriptionSession::open(connection, std::move(update));
    std::shared_ptr<RealtimeTranscriptionSession> session = co_await std::move(opening);
    guard.dismiss();
    co_return session;
}

}  // namespace sonatra
