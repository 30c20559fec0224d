#pragma once

#include <optional>
#include <string>

namespace mireluneoverlays {

// Process-wide values the dashboard writes each time it fills the overlay model, read by the
// text measuring of the overlays. Main thread only, no lock.
namespace VoiceCaptureOverlayConfiguration {

// "System" (or empty) is the system font.
inline std::string overlayFontName = "System";
inline double panelFontSize = 13;
// The microphone name the capture overlay shows; absent when the user hides it.
inline std::optional<std::string> microphoneName;

}  // namespace VoiceCaptureOverlayConfiguration

}  // namespace mireluneoverlays
