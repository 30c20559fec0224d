#pragma once

#include <platform/Geometry.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Screen.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

enum class VoiceCaptureOverlayPhase { idle, armed, listening, transcribing, processing };

// What the capture indicator shows at one moment. A NaN level equals nothing.
struct VoiceCaptureOverlayPresentation {
    VoiceCaptureOverlayPhase phase = VoiceCaptureOverlayPhase::idle;
    float peakLevel = 0;
    std::optional<std::string> statusText;
    std::optional<std::string> liveTranscriptionText;
    std::optional<std::string> promptName;
    bool isOrbVisible = false;

    friend bool operator==(const VoiceCaptureOverlayPresentation&, const VoiceCaptureOverlayPresentation&) = default;
};

// What a component may need to build or size its view.
struct VoiceCaptureOverlayContext {
    VoiceCaptureOverlayPresentation presentation;
    platform::ui::Screen targetScreen;
    platform::Size notchSize;
    double fontSize = 13;
    std::optional<std::string> microphoneName;
    std::string glassMode;
    platform::ui::ColorScheme colorScheme = platform::ui::ColorScheme::dark;
};

}  // namespace mireluneoverlays
