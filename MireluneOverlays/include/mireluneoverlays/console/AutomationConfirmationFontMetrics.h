#pragma once

namespace mireluneoverlays {

// Font sizes of the confirmation card and the script summary, from the overlay's panel font
// size p (points). Each is the computed size or its floor, whichever is larger; a size that is
// not a number gives the floor. Pure.
namespace AutomationConfirmationFontMetrics {

inline constexpr double defaultPanelFontSize = 13;

double title(double panelFontSize);
double compactTitle(double panelFontSize);
double proposalTitle(double panelFontSize, bool isDynamicIsland);
double body(double panelFontSize, bool isDynamicIsland);
double detail(double panelFontSize, bool isDynamicIsland);
double action(double panelFontSize);

}  // namespace AutomationConfirmationFontMetrics

}  // namespace mireluneoverlays
