#pragma once

#include <sonatra/engines/mlx/MLXInferenceConfiguration.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

namespace sonatra {

// The audio and settings an MLX model is given for one request.
struct PreparedMLXTranscriptionInput {
    MLXSpeechPackage::FloatArray audioArray;
    MLXInferenceConfiguration configuration;

    friend bool operator==(const PreparedMLXTranscriptionInput&, const PreparedMLXTranscriptionInput&) = default;
};

}  // namespace sonatra
