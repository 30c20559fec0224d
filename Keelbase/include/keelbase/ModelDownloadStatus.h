#pragma once

#include <cstddef>
#include <variant>

namespace keelbase {

// Availability of a helper model that is fetched on demand. `Model` only tells the models
// apart as types (see VADModelStatus, VoiceFocusModelStatus).
template <class Model>
struct ModelDownloadStatus {
    struct Disabled {
        friend bool operator==(const Disabled&, const Disabled&) = default;
    };
    // The model is being fetched; `progress` runs from 0 to 1.
    struct Downloading {
        double progress = 0;
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };

    std::variant<Disabled, Downloading, Ready> value;

    static ModelDownloadStatus disabled() { return {Disabled{}}; }
    static ModelDownloadStatus downloading(double progress) { return {Downloading{progress}}; }
    static ModelDownloadStatus ready() { return {Ready{}}; }

    friend bool operator==(const ModelDownloadStatus&, const ModelDownloadStatus&) = default;
};

std::size_t hashModelDownloadStatus(std::size_t caseIndex, double progress);

}  // namespace keelbase

template <class Model>
struct std::hash<keelbase::ModelDownloadStatus<Model>> {
    std::size_t operator()(const keelbase::ModelDownloadStatus<Model>& status) const noexcept {
        using Status = keelbase::ModelDownloadStatus<Model>;
        const auto* downloading = std::get_if<typename Status::Downloading>(&status.value);
        return keelbase::hashModelDownloadStatus(status.value.index(), downloading ? downloading->progress : 0.0);
    }
};
