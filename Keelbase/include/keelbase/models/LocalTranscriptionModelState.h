#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// Install and download state of one on-device model, keyed by the model's id.
struct LocalTranscriptionModelState {
    std::string modelID;
    bool isDownloaded = false;
    bool isDownloading = false;
    bool isExtracting = false;
    std::int64_t partialSize = 0;  // bytes received so far
    std::optional<double> downloadProgress;  // 0 to 1
    std::optional<std::string> lastError;
    std::optional<double> downloadSpeed;  // bytes per second
    std::optional<std::string> downloadPath;

    // A model that is not on disk; every model's state starts from this.
    static LocalTranscriptionModelState missing(std::string modelID, std::optional<std::string> downloadPath = std::nullopt);

    friend bool operator==(const LocalTranscriptionModelState&, const LocalTranscriptionModelState&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::LocalTranscriptionModelState> {
    using R = keelbase::LocalTranscriptionModelState;
    static constexpr std::tuple list{
        Field{"modelID", &R::modelID},
        Field{"isDownloaded", &R::isDownloaded},
        Field{"isDownloading", &R::isDownloading},
        Field{"isExtracting", &R::isExtracting},
        Field{"partialSize", &R::partialSize},
        Field{"downloadProgress", &R::downloadProgress},
        Field{"lastError", &R::lastError},
        Field{"downloadSpeed", &R::downloadSpeed},
        Field{"downloadPath", &R::downloadPath},
    };
};
