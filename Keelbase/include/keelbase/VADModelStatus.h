#pragma once

#include <cstddef>
#include <variant>

namespace keelbase {

// Availability of the voice-activity detection model.
struct VADModelStatus {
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

    static VADModelStatus disabled() { return {Disabled{}}; }
    static VADModelStatus downloading(double progress) { return {Downloading{progress}}; }
    static VADModelStatus ready() { return {Ready{}}; }

    friend bool operator==(const VADModelStatus&, const VADModelStatus&) = default;
};

}  // namespace keelbase

template <>
struct std::hash<keelbase::VADModelStatus> {
    std::size_t operator()(const keelbase::VADModelStatus& status) const noexcept;
};
