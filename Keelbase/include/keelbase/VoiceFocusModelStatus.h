/*
 * Models the voice-focus model's availability as one of three exclusive states, where only the
 * downloading state carries a progress figure.
 */
#pragma once

#include <cstddef>
#include <variant>

namespace keelbase {

// Availability of the voice-focus model.
struct VoiceFocusModelStatus {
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

    // Starts as Disabled, the first alternative.
    std::variant<Disabled, Downloading, Ready> value;

    static VoiceFocusModelStatus disabled() { return {Disabled{}}; }
    // Stores the figure as given, without clamping, so the caller keeps it within range. Equality
    // includes it: downloading(0.25) and downloading(0.5) are different statuses.
    static VoiceFocusModelStatus downloading(double progress) { return {Downloading{progress}}; }
    static VoiceFocusModelStatus ready() { return {Ready{}}; }

    friend bool operator==(const VoiceFocusModelStatus&, const VoiceFocusModelStatus&) = default;
};

}  // namespace keelbase

template <>
struct std::hash<keelbase::VoiceFocusModelStatus> {
    std::size_t operator()(const keelbase::VoiceFocusModelStatus& status) const noexcept;
};
