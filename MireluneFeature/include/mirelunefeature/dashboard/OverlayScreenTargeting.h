#pragma once

#include <platform/Workspace.h>
#include <platform/ui/Screen.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mirelunefeature {

// What the overlays' screens are chosen from, in overlay coordinates; a missing source counts as
// giving nothing.
struct OverlayScreenSources {
    std::function<std::vector<platform::ui::Screen>()> screens;  // the primary display first
    std::function<std::optional<platform::ui::Screen>()> mainScreen;
    std::function<std::optional<platform::ui::Screen>()> keyWindowScreen;  // of this program's key window
    std::function<std::optional<platform::Point>()> mouseLocation;
    // Front to back, bounds from the primary display's top-left.
    std::function<std::optional<std::vector<platform::OnScreenWindow>>()> windowList;
    std::int64_t ownProcessIdentifier = 0;
};

// Which screens the overlays stand on. Main thread; no state of its own.
namespace OverlayScreenTargeting {

// Every screen when showing on all, else the focused one; the main screen when that gives none;
// empty without screens.
std::vector<platform::ui::Screen> overlayTargetScreens(bool showOnAllScreens, const OverlayScreenSources& sources);
// The screen of this program's key window, else that of the frontmost window of another
// application, else the one under the mouse, else the main screen, else the first.
std::optional<platform::ui::Screen> focusedScreen(const OverlayScreenSources& sources);
// The screen holding the centre of the first window, front to back, at layer 0, with an alpha above
// 0.01, of another process, and more than 40 × 40; a window whose centre lies on no screen
// passes the turn to the next.
std::optional<platform::ui::Screen> frontmostWindowScreen(const OverlayScreenSources& sources);

}  // namespace OverlayScreenTargeting

}  // namespace mirelunefeature
