#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionRequest.h>
#include <sonatra/transport/URLRequest.h>

#include <base/Json.h>
#include <base/URL.h>

#include <optional>
#include <string>

namespace sonatra {

namespace DeepgramRealtimeSupport {

// The listen websocket: wss, the base path ending in "/listen", raw 16 kHz mono PCM with interim
// results, the route's language and the Boolean formatting options; the key as "Token <key>".
URLRequest websocketRequest(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID,
                            const std::optional<std::string>& language, const TranscriptionProviderOptions& providerOptions,
                            const SonatraCredentialStore& credentialStore);

// A "Results" message's first transcript and its is_final flag; none for anything else.
std::optional<TranscriptionPartialResult> partial(const base::Json& object);

// The end of the audio, exactly as the service spells it.
inline constexpr const char* closeStream = "{\"type\":\"CloseStream\"}";

}  // namespace DeepgramRealtimeSupport

}  // namespace sonatra
