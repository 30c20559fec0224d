#pragma once

namespace mireluneoverlays {

// Sizes shared by the console's controls (points). Pure.
namespace AutomationConsoleControlMetrics {

// The minimum height of every capsule button and the countdown's height.
inline constexpr double height(bool isDynamicIsland) { return isDynamicIsland ? 30 : 34; }
inline constexpr double countdownWidth(bool isDynamicIsland) { return isDynamicIsland ? 59 : 66; }

}  // namespace AutomationConsoleControlMetrics

}  // namespace mireluneoverlays
