#pragma once

#include <platform/ui/Appearance.h>

#include <array>
#include <string_view>

class QColor;
class QIcon;

namespace mirelune {

// The tray item's picture: the remote symbol drawn anew at each size a panel asks for, so that
// no size is a blurred scaling of another, in the ink that reads on the panel.
namespace StatusItemIcon {

inline constexpr std::array<int, 4> panelSizes{16, 22, 24, 32};

// Whether the panel is dark: GNOME Shell's top bar is dark in both appearances; elsewhere the
// panel follows the desktop's light or dark choice. `desktop` is XDG_CURRENT_DESKTOP's value.
platform::ui::ColorScheme panelScheme(std::string_view desktop, platform::ui::ColorScheme desktopScheme);
// White on a dark panel, near black on a light one.
QColor ink(platform::ui::ColorScheme panel);
QIcon make(platform::ui::ColorScheme panel);

}  // namespace StatusItemIcon

}  // namespace mirelune
