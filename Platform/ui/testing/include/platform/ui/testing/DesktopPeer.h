#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace platform::ui::testing {

// A program of the desktop around the one under test, on the display of $DISPLAY for the scope,
// waited for until it has taken its place: `trayPanel()`, an XEmbed system tray in a 32-pixel
// panel along the top right (trayer, in GTK's light grey, or near black with `dark`) that the
// window manager leaves out of the work area,
// `compositingManager()` (xcompmgr), which owns the screen's _NET_WM_CM_S0 selection, and
// `clipboardManager()` (Xfce's settings daemon, xfsettingsd, on the session bus of
// $DBUS_SESSION_BUS_ADDRESS), which owns CLIPBOARD_MANAGER and keeps the clipboard of a program
// that hands it over as it ends (ICCCM SAVE_TARGETS), and no other. Throws std::runtime_error when it cannot start or does not take its place; ends
// it at the end.
class DesktopPeer {
public:
    static std::unique_ptr<DesktopPeer> trayPanel(bool dark = false);
    static std::unique_ptr<DesktopPeer> compositingManager();
    static std::unique_ptr<DesktopPeer> clipboardManager();
    ~DesktopPeer();
    DesktopPeer(const DesktopPeer&) = delete;
    DesktopPeer& operator=(const DesktopPeer&) = delete;

private:
    DesktopPeer(const std::string& program, const std::vector<std::string>& arguments);
    std::unique_ptr<QProcess> process_;
};

// Whether a client owns the selection `name` ("_NET_SYSTEM_TRAY_S0") on the display of $DISPLAY.
bool selectionHasOwner(const std::string& name);
// The work area of the current desktop, what the panels leave free; empty without a window manager.
QRect workArea();
// Makes the tray tell the colour its items' symbols are to be drawn in, as a tray that follows
// its theme does: _NET_SYSTEM_TRAY_COLORS on the window that owns _NET_SYSTEM_TRAY_S0, every one
// of its four colours `normal`.
void setTrayColors(const QColor& normal);
// The window of class `windowClass` ("Mirelune") that the tray panel holds embedded.
std::optional<std::uint32_t> trayIcon(const std::string& windowClass);

}  // namespace platform::ui::testing
