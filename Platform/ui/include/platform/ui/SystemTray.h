#pragma once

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

}  // namespace SystemTray

}  // namespace platform::ui
