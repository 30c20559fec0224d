/*
 * Picks the text colours for live transcription from the overlay style alone; the colour scheme
 * argument is unnamed and has no effect. The top and bottom styles share one set, the siri and
 * island styles the other.
 */
#include <mireluneoverlays/OverlayTranscriptionTextStyle.h>

#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/ui/Paint.h>

namespace mireluneoverlays {

using platform::ui::Paint::black;
using platform::ui::Paint::clear;
using platform::ui::Paint::white;

OverlayTranscriptionTextStyle OverlayTranscriptionTextStyle::resolve(std::string_view overlayStyle, platform::ui::ColorScheme) {
    switch (resolvedVoiceOverlayStyle(overlayStyle)) {
    case VoiceOverlayVisualStyle::top:
    case VoiceOverlayVisualStyle::bottom: return {white(), black(0.15), black(0.15), true};
    case VoiceOverlayVisualStyle::siri:
    case VoiceOverlayVisualStyle::dynamicIsland: break;
    }
    return {white(), clear(), black(0.28), false};
}

}  // namespace mireluneoverlays
