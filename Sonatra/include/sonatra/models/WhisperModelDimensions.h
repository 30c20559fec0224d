#pragma once

#include <base/Fields.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra {

// The numbers of a ggml Whisper model file's header that fix its shape, in the file's order.
// whisper.cpp sizes its buffers, its decoding and its special tokens from them, and has been run
// only with the shapes of the published models.
struct WhisperModelDimensions {
    std::int32_t vocabulary = 0;
    std::int32_t audioContext = 0;
    std::int32_t audioState = 0;
    std::int32_t audioHeads = 0;
    std::int32_t audioLayers = 0;
    std::int32_t textContext = 0;
    std::int32_t textState = 0;
    std::int32_t textHeads = 0;
    std::int32_t textLayers = 0;
    std::int32_t mels = 0;

    using Published = std::vector<std::pair<std::string_view, WhisperModelDimensions>>;
    // The published model of each Whisper variant the catalogue offers ("tiny", ...,
    // "large-v3_turbo"), by variant.
    static const Published& published();
    // The published model's dimensions for the model file a download of a variant names
    // (WhisperModelRecord::fileName); none for any other file.
    static std::optional<WhisperModelDimensions> ofModelFile(std::string_view fileName);

    friend bool operator==(const WhisperModelDimensions&, const WhisperModelDimensions&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::WhisperModelDimensions> {
    using R = sonatra::WhisperModelDimensions;
    static constexpr std::tuple list{
        Field{"vocabulary", &R::vocabulary},
        Field{"audioContext", &R::audioContext},
        Field{"audioState", &R::audioState},
        Field{"audioHeads", &R::audioHeads},
        Field{"audioLayers", &R::audioLayers},
        Field{"textContext", &R::textContext},
        Field{"textState", &R::textState},
        Field{"textHeads", &R::textHeads},
        Field{"textLayers", &R::textLayers},
        Field{"mels", &R::mels},
    };
};
