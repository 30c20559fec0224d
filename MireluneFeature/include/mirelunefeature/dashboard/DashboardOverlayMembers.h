#pragma once

#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>

#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>

#include <platform/ui/Screen.h>

#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature {

// The overlay panels' steps, declared by DashboardOverlays and forwarded by the dashboard:
// (result, name, parameters, arguments, qualifier).
#define MIRELUNE_OVERLAY_MEMBERS(X)                                                                                      \
    /* Laid out again when a setting or the screens change, hidden, the result withdrawn, and the screens they */        \
    /* stand on. */                                                                                                      \
    X(void, updateOverlayPanels, (), (), )                                                                               \
    /* Animated in the siri style, only the live-text bubbles fade and go; otherwise the capture panels are ordered */   \
    /* out (and kept) and the bubbles go at once. */                                                                     \
    X(void, hideVoiceCaptureOverlayPanels, (bool animated), (animated), )                                                \
    X(void, dismissTranscriptionResultOverlay, (), (), )                                                                 \
    /* Opens the error's details on the error panel of the focused screen, else on the first one. */                     \
    X(void, presentSonatraErrorDetails, (), (), )                                                                        \
    X(bool, shouldShowSonatraStatusOverlay, (), (), const)                                                               \
    /* One placement's sources: the displays, the pointer and the window list are each read at most once, */             \
    /* at the first choice that asks, however many of its choices ask again. */                                          \
    X(OverlayScreenSources, overlayScreenSources, (), (), const)                                                         \
    X(std::vector<platform::ui::Screen>, overlayTargetScreens, (), (), const)                                            \
    X(std::optional<mireluneoverlays::VoiceCaptureOverlayPresentation>, voiceCaptureOverlayPresentation, (), (), const)  \
    X(std::optional<std::string>, voiceCaptureOverlayMicrophoneName, (), (), const)                                      \
    /* The panels' own actions. */                                                                                       \
    X(void, dismissSonatraErrorOverlay, (), (), )                                                                        \
    /* `text`, else the shown result's; nothing without either. */                                                       \
    X(void, copyTranscriptionResultToPasteboard, (const std::optional<std::string>& text), (text), )                     \
    /* The result panel's own confirm button, with the text and presentation it shows. */                                \
    X(void, confirmTranscriptionResult,                                                                                  \
      (const std::string& text, const mireluneoverlays::TranscriptionResultPresentation& presentation), (text, presentation), )

// The overlay model's copy of the request and the panels kept one per target screen: the members
// by which DashboardOverlays is the overlay seams (DashboardVoicePipeline, VoiceOverlaySync),
// forwarded by the dashboard in the same form.
#define MIRELUNE_OVERLAY_SEAM_MEMBERS(X)                                                                                 \
    X(void, populateOverlayModel, (), (), )                                                                              \
    X(void, syncVoiceCaptureOverlay, (double dismissDuration), (dismissDuration), )                                      \
    X(void, syncTranscriptionResultOverlay, (), (), )                                                                    \
    X(void, syncSonatraErrorOverlay, (), (), )                                                                           \
    X(void, refreshVoiceCaptureOverlayLayout, (), (), )

}  // namespace mirelunefeature
