#pragma once

#include <string>

namespace tappelinsettings {

// The settings window's sidebar entry of the on-screen keyboard page.
namespace TappelinSettingsNavigation {

// Looked up once, on first use, and kept for the process.
const std::string& title();
inline constexpr const char* icon = "keyboard.macwindow";

}  // namespace TappelinSettingsNavigation

}  // namespace tappelinsettings
