#pragma once

#include <QColor>

#include <array>
#include <optional>
#include <string_view>

class QIcon;

namespace mirelune {

// The tray item's picture: the remote symbol drawn anew at each size a panel asks for, so that
// no size is a blurred scaling of another, in the ink that reads on the tray it sits in.
namespace StatusItemIcon {

inline constexpr std::array<int, 4> panelSizes{16, 22, 24, 32};

// What is known of the tray: the colour it asks symbols in, and its colour behind the item.
struct Tray {
    std::optional<QColor> symbolColor;
    std::optional<QColor> background;
    friend bool operator==(const Tray&, const Tray&) = default;
};

// The tray's own symbol colour; else white or near black, whichever reads better on its
// background; else white on GNOME's top bar, which is dark in both appearances (`desktop` is
// XDG_CURRENT_DESKTOP's value); else none: nothing tells what is behind the item.
std::optional<QColor> ink(const Tray& tray, std::string_view desktop);
// The symbol in `ink`; without one, near black inside a white outline, which reads on a light
// tray and a dark one alike.
QIcon make(std::optional<QColor> ink);

}  // namespace StatusItemIcon

}  // namespace mirelune
