#pragma once

#include <string>

namespace tappelin {

// Names posted on base::NotificationCenter::defaultCenter() without user info; an observer
// rereads the setting or the clock itself.
namespace TappelinNotifications {

// The keyboard panel moved (its own move or a drag of the keyboard's background).
const std::string& siriRemoteKeyboardWindowDidMove();
// The settings page stored a new key-press burst setting.
const std::string& siriRemoteKeyboardBurstEffectChanged();
// The settings page stored a new theme, glow switch or halo colour.
inline constexpr const char* themeChanged = "SiriRemoteKeyboardThemeChanged";
inline constexpr const char* glowChanged = "SiriRemoteKeyboardGlowChanged";
inline constexpr const char* haloColorChanged = "SiriRemoteKeyboardHaloColorChanged";

}  // namespace TappelinNotifications

}  // namespace tappelin
