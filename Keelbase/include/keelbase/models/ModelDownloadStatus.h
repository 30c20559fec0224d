#pragma once

#include <base/Fields.h>

#include <string_view>
#include <variant>

namespace keelbase {

// The model is being fetched; `progress` runs from 0 to 1.
struct ModelDownloadProgress {
    double progress = 0;
    friend bool operator==(const ModelDownloadProgress&, const ModelDownloadProgress&) = default;
};

// Availability of a helper model that is fetched on demand. `Model` only tells the models
// apart as types (see VADModelStatus, VoiceFocusModelStatus).
template <class Model>
struct ModelDownloadStatus {
    struct Disabled {
        friend bool operator==(const Disabled&, const Disabled&) = default;
    };
    using Downloading = ModelDownloadProgress;
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };

    std::variant<Disabled, Downloading, Ready> value;

    static ModelDownloadStatus disabled() { return {Disabled{}}; }
    static ModelDownloadStatus downloading(double progress) { return {Downloading{progress}}; }
    static ModelDownloadStatus ready() { return {Ready{}}; }

    friend bool operator==(const ModelDownloadStatus&, const ModelDownloadStatus&) = default;
};

}  // namespace keelbase

template <class Model>
struct base::Cases<keelbase::ModelDownloadStatus<Model>> {
    static constexpr std::string_view names[3] = {"disabled", "downloading", "ready"};
};

template <>
struct base::Fields<keelbase::ModelDownloadProgress> {
    static constexpr std::tuple list{Field{"progress", &keelbase::ModelDownloadProgress::progress}};
};
