#pragma once

#include <mirelunestorage/StorageKeys.h>

#include <type_traits>

// The voice overlay's nine appearance values in the overlay page protocol's order, as
// (member, setter): each is stored under the row of mirelunestorage::StorageKeys that has its
// member's name, and has that row's value type.
#define SONATRASETTINGS_OVERLAY_APPEARANCE(X)                  \
    X(overlayStyle, setOverlayStyle)                           \
    X(overlayOnAllScreens, setOverlayOnAllScreens)             \
    X(overlaySoundEffectsEnabled, setOverlaySoundEffectsEnabled) \
    X(showOverlayPromptName, setShowOverlayPromptName)         \
    X(showOverlayMicrophoneName, setShowOverlayMicrophoneName) \
    X(transcriptionFontSize, setTranscriptionFontSize)         \
    X(panelFontSize, setPanelFontSize)                         \
    X(overlayFontName, setOverlayFontName)                     \
    X(overlayLiquidGradientEnabled, setOverlayLiquidGradientEnabled)

namespace sonatrasettings {

// The value type of the settings row named `name`.
#define SONATRASETTINGS_SETTING_TYPE(name) std::remove_cvref_t<decltype(mirelunestorage::StorageKeys.name)>::Value

// What a setter of a stored value takes: numbers and switches by value, the rest by reference.
template <class T>
using SettingArgument = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// The nine values together, as the overlay page and its preview read them; each starts at its
// row's default.
struct OverlayAppearance {
#define SONATRASETTINGS_OVERLAY_APPEARANCE_FIELD(name, setter) \
    SONATRASETTINGS_SETTING_TYPE(name) name = mirelunestorage::StorageKeys.name.defaultValue();
    SONATRASETTINGS_OVERLAY_APPEARANCE(SONATRASETTINGS_OVERLAY_APPEARANCE_FIELD)
#undef SONATRASETTINGS_OVERLAY_APPEARANCE_FIELD
    friend bool operator==(const OverlayAppearance&, const OverlayAppearance&) = default;
};

}  // namespace sonatrasettings
