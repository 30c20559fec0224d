#pragma once

#include <sonatra/runtime/ResolvedASRLanguageRoute.h>

#include <optional>
#include <string>

namespace sonatra {

// What opens a realtime session.
struct RealtimeTranscriptionStartRequest {
    ResolvedASRLanguageRoute languageRoute;
    std::optional<std::string> promptHint;
};

}  // namespace sonatra
