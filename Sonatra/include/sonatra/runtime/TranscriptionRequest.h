#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/runtime/ResolvedASRLanguageRoute.h>

#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

using TranscriptionProviderOptions = std::map<std::string, keelbase::TranscriptionProviderOptionValue>;

// The input of a batch transcription: the whole recording in capture order.
struct TranscriptionRequest {
    std::vector<PCMFrame> audioFrames;
    ResolvedASRLanguageRoute languageRoute;
    std::optional<std::string> promptHint;  // vocabulary or context for providers that take one
    TranscriptionProviderOptions providerOptions;
};

}  // namespace sonatra
