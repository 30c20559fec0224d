#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <base/URL.h>

#include <memory>
#include <string>

namespace sonatra {

// Where a cloud realtime provider opens its websocket and with what: the provider's realtime
// base URL, the configuration whose stored key it sends, the realtime model, the key store and
// the connector.
struct RealtimeTranscriptionEndpoint {
    base::URL baseURL;
    std::string configurationID;
    std::string modelID;
    std::shared_ptr<const SonatraCredentialStore> credentialStore;
    std::shared_ptr<SonatraWebSocketConnector> connector;

    friend bool operator==(const RealtimeTranscriptionEndpoint&, const RealtimeTranscriptionEndpoint&) = default;
};

}  // namespace sonatra
