#pragma once

#include <optional>
#include <string>

namespace sonatra {

// How an MLX model is asked to transcribe one request.
struct MLXInferenceConfiguration {
    std::optional<std::string> language;  // already normalised for the engine
    int maxTokens = 0;
    float chunkDuration = 0;     // seconds
    float minChunkDuration = 0;  // seconds
    std::optional<std::string> recognitionContext;
    std::optional<std::string> recognitionPrompt;
    bool useITN = false;

    friend bool operator==(const MLXInferenceConfiguration&, const MLXInferenceConfiguration&) = default;
};

}  // namespace sonatra
