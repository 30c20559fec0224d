#pragma once

#include <QColor>
#include <QRect>

#include <optional>

namespace platform::ui {

class Notifier;

// Whether the desktop shows tray items: a status-notifier host is registered with the session
// bus's org.kde.StatusNotifierWatcher, or a client owns the X screen's tray selection
// _NET_SYSTEM_TRAY_S<screen> (an XEmbed tray). GNOME shows neither unless an extension provides
// them. Followed as watchers, hosts and trays come and go; changes() signals each change. Away
// from X (offscreen, no display) a tray counts as shown. Main thread.
namespace SystemTray {

bool isAvailable();
Notifier& changes();

// The colour an XEmbed tray asks its items' symbols to be drawn in: the normal colour of
// _NET_SYSTEM_TRAY_COLORS on the window that owns the tray selection. None when the tray tells
// none, and away from such a tray.
std::optional<QColor> symbolColor();
// The tray's colour behind an item shown at `itemGeometry` (global, in device-independent
// pixels), read off the screen at the item's corners, which a symbol leaves clear. None where the
// screen cannot be read there.
std::optional<QColor> backgroundBehind(const QRect& itemGeometry);

}  // namespace SystemTray

}  // namespace platform::ui
