#pragma once

#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mireluneoverlays {
class SonatraErrorOverlayPanel;
class TranscriptionResultOverlayPanel;
class VoiceCaptureOverlayPanel;
class VoiceCaptureSiriTextOverlayPanel;
}  // namespace mireluneoverlays
namespace platform::ui {
class WindowPort;
}

namespace mirelunefeature {

namespace dashboard {
// One overlay panel on one screen with the window it drives; the panel goes first. Two are equal
// when they are the same panel.
template <class Panel>
struct ScreenPanel {
    std::shared_ptr<platform::ui::WindowPort> window;
    std::shared_ptr<Panel> panel;
    friend bool operator==(const ScreenPanel&, const ScreenPanel&) = default;
};
// Panels by the id of the screen they stand on (platform::ui::Screen::id).
template <class Panel>
using ScreenPanels = std::map<std::uint64_t, ScreenPanel<Panel>>;
}  // namespace dashboard

// The observable state of the overlay panels, kept by DashboardOverlays, in the rows of
// MIRELUNE_DASHBOARD_PROPERTIES. The settings are read from the saved ones when the overlays are
// made.
#define MIRELUNE_OVERLAY_PROPERTIES(X)                                                                                    \
    X(watched, std::string, overlayStyle, "siri")                                                                        \
    X(watched, bool, overlayOnAllScreens, false)                                                                         \
    X(watched, bool, overlaySoundEffectsEnabled, true)                                                                   \
    X(watched, std::string, overlayGlassMode, "ambient")                                                                 \
    X(watched, bool, overlayLiquidGradientEnabled, true)                                                                 \
    X(watched, bool, showOverlayPromptName, true)                                                                        \
    X(watched, bool, showOverlayMicrophoneName, false)                                                                   \
    X(watched, double, transcriptionFontSize, 10)                                                                        \
    X(watched, double, panelFontSize, 13)                                                                                \
    X(watched, std::string, overlayFontName, "System")                                                                   \
    /* The source the capture panel names, and whether it showed at the last sync. */                                   \
    X(stored, std::optional<VoiceCaptureInputSource>, voiceCaptureOverlayInputSource, std::nullopt)                      \
    X(stored, bool, wasShowingSonatraOverlay, false)                                                                     \
    /* The panels per screen. */                                                                                         \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::VoiceCaptureOverlayPanel>, voiceCaptureOverlayPanels, {})        \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>, voiceCaptureSiriTextOverlayPanels, {}) \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::TranscriptionResultOverlayPanel>, transcriptionResultPanels, {})  \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::SonatraErrorOverlayPanel>, sonatraErrorPanels, {})

}  // namespace mirelunefeature
