/*
 * Maps a raw style string to its visual style; unrecognised values become siri.
 */
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

namespace mireluneoverlays {

VoiceOverlayVisualStyle resolvedVoiceOverlayStyle(std::string_view overlayStyle) {
    return base::fromRawValue<VoiceOverlayVisualStyle>(overlayStyle).value_or(VoiceOverlayVisualStyle::siri);
}

}  // namespace mireluneoverlays
