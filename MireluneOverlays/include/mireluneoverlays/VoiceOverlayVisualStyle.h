#pragma once

#include <base/RawValues.h>

#include <string_view>

namespace mireluneoverlays {

// The persisted look of the capture overlay.
enum class VoiceOverlayVisualStyle { siri, dynamicIsland, top, bottom };

// The identity of a component; both capsule looks are `capsule`.
enum class VoiceCaptureOverlayComponentID { siri, dynamicIsland, capsule };

enum class CapsuleVerticalPosition { top, bottom };

// A stored style text; anything but the four raw values (exactly) reads as siri.
VoiceOverlayVisualStyle resolvedVoiceOverlayStyle(std::string_view overlayStyle);

}  // namespace mireluneoverlays

template <>
struct base::RawValues<mireluneoverlays::VoiceOverlayVisualStyle> {
    using enum mireluneoverlays::VoiceOverlayVisualStyle;
    static constexpr base::RawCase<mireluneoverlays::VoiceOverlayVisualStyle> cases[] = {
        {siri, "siri"}, {dynamicIsland, "dynamicIsland"}, {top, "top"}, {bottom, "bottom"}};
};

template <>
struct base::RawValues<mireluneoverlays::VoiceCaptureOverlayComponentID> {
    using enum mireluneoverlays::VoiceCaptureOverlayComponentID;
    static constexpr base::RawCase<mireluneoverlays::VoiceCaptureOverlayComponentID> cases[] = {
        {siri, "siri"}, {dynamicIsland, "dynamicIsland"}, {capsule, "capsule"}};
};

template <>
struct base::RawValues<mireluneoverlays::CapsuleVerticalPosition> {
    using enum mireluneoverlays::CapsuleVerticalPosition;
    static constexpr base::RawCase<mireluneoverlays::CapsuleVerticalPosition> cases[] = {{top, "top"}, {bottom, "bottom"}};
};
