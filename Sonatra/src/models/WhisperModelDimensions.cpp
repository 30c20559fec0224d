#include <sonatra/models/WhisperModelDimensions.h>

#include "WhisperModelRecord.h"

namespace sonatra {
namespace {

// Of the published models: the multilingual vocabulary (one token more from large-v3 on), one
// 30-second window of audio, 448 text positions; each size its width, heads and layers, large-v3
// with 128 mel bands, and turbo its decoder cut to four layers.
WhisperModelDimensions dimensionsOf(std::int32_t vocabulary, std::int32_t state, std::int32_t heads, std::int32_t audioLayers,
                                    std::int32_t textLayers, std::int32_t mels) {
    return {vocabulary, 1500, state, heads, audioLayers, 448, state, heads, textLayers, mels};
}

}  // namespace

const WhisperModelDimensions::Published& WhisperModelDimensions::published() {
    static const Published models{
        {"tiny", dimensionsOf(51865, 384, 6, 4, 4, 80)},
        {"base", dimensionsOf(51865, 512, 8, 6, 6, 80)},
        {"small", dimensionsOf(51865, 768, 12, 12, 12, 80)},
        {"medium", dimensionsOf(51865, 1024, 16, 24, 24, 80)},
        {"large-v3_turbo", dimensionsOf(51866, 1280, 20, 32, 4, 128)},
        {"large-v3", dimensionsOf(51866, 1280, 20, 32, 32, 128)},
    };
    return models;
}

std::optional<WhisperModelDimensions> WhisperModelDimensions::ofModelFile(std::string_view fileName) {
    for (const auto& [variant, dimensions] : published())
        if (WhisperModelRecord::fileName(std::string(variant)) == fileName) return dimensions;
    return std::nullopt;
}

}  // namespace sonatra
