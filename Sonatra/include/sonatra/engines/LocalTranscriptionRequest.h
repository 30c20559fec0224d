#pragma once

#include <sonatra/runtime/TranscriptionRequest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The input of an on-device engine.
struct LocalTranscriptionRequest {
    std::string modelID;
    std::filesystem::path modelURL;  // folder or file of the installed model
    std::vector<PCMFrame> audioFrames;
    ResolvedASRLanguageRoute languageRoute;
    std::optional<std::string> promptHint;
    TranscriptionProviderOptions providerOptions;
};

}  // namespace sonatra
