#pragma once

#include <sonatra/runtime/ResolvedASRLanguageRoute.h>
#include <sonatra/runtime/TranscriptionRequest.h>

#include <optional>
#include <string>

namespace sonatra {

namespace SonioxRealtimeStartMessageBuilder {

// The start message, keys sorted: model, raw PCM format, the route's language hints, the
// switches that are set to true, and a context of the "context_terms" option and the
// description ("context_description", else the prompt hint). The key is never in it.
std::string message(const std::string& modelID, const ResolvedASRLanguageRoute& languageRoute, const TranscriptionProviderOptions& providerOptions,
                    const std::optional<std::string>& promptHint, int sampleRate, int channelCount);

}  // namespace SonioxRealtimeStartMessageBuilder

}  // namespace sonatra
