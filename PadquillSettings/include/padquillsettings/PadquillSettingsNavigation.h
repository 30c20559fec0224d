#pragma once

#include <string>

namespace padquillsettings {

// The settings window's sidebar entry of the bindings page.
namespace PadquillSettingsNavigation {

// Looked up once, on first use.
const std::string& title();
inline constexpr const char* icon = "appletvremote.gen4";

}  // namespace PadquillSettingsNavigation

}  // namespace padquillsettings
