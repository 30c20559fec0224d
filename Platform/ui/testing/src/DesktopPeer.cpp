/*
 * Runs real desktop programs (a tray panel, a compositing manager, a clipboard manager) as child
 * processes, and asks the X server what they have done. Each factory starts its program and then
 * polls until the program owns the X selection that marks its role, since a started process is not
 * yet a ready one. The query functions open a connection of their own for each call, so they share
 * no state with one another or with Qt's connection. A peer lives as long as its DesktopPeer
 * object, whose destructor stops the process.
 */
#include <platform/ui/testing/DesktopPeer.h>

#include <platform/testing/PeerLog.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include "XcbClient.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform::ui::testing {

namespace {

// xcb hands back a connection object even when connecting fails, so the failure shows only in its
// error state and has to be asked for before the first request.
XcbConnection connectToDisplay() {
    XcbConnection connection = openXcbConnection();
    if (xcb_connection_has_error(connection.get())) throw std::runtime_error("no X server on $DISPLAY");
    return connection;
}

// The root of the first screen, which matches the selections ending in S0 that are used below.
xcb_window_t rootOf(xcb_connection_t* connection) { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    // The 0 is only_if_exists: an unknown name is created rather than refused, so XCB_ATOM_NONE
    // comes back only when the request itself fails.
    const auto interned = xcbReply(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    return interned ? interned->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// WM_CLASS holds the instance and the class name, each ending in a zero.
bool hasClass(xcb_connection_t* connection, xcb_window_t window, const std::string& name) {
    // The length counts 32-bit units, so this reads up to 1024 bytes.
    const auto property = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!property) return false;
    const auto* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    const std::string classes(text, std::size_t(xcb_get_property_value_length(property.get())));
    // For "trayer\0Trayer\0" (14 bytes) the parts start at 0 and 7, and the next start, 14, ends
    // the loop. A last part without its zero is still compared; the break is then needed because
    // npos + 1 wraps to 0 and would begin again.
    for (std::size_t start = 0; start < classes.size();) {
        const std::size_t end = classes.find('\0', start);
        if (classes.substr(start, end - start) == name) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

std::vector<xcb_window_t> children(xcb_connection_t* connection, xcb_window_t window) {
    const auto tree = xcbReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    // A window that is gone by now gives no reply and counts as having no children, so a search
    // goes on past it.
    if (!tree) return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

// Searches depth first, testing a child before its descendants; `top` itself is not tested. The
// search has to go deep because a window manager or a tray may have put the window inside others.
std::optional<xcb_window_t> findByClass(xcb_connection_t* connection, xcb_window_t top, const std::string& name) {
    for (const xcb_window_t child : children(connection, top)) {
        if (hasClass(connection, child, name)) return child;
        if (const auto found = findByClass(connection, child, name)) return found;
    }
    return std::nullopt;
}

}  // namespace

DesktopPeer::DesktopPeer(const std::string& program, const std::vector<std::string>& arguments) : process_(std::make_unique<QProcess>()) {
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    platform::testing::logPeerOutput(*process_, std::filesystem::path(program).filename().string());
    process_->start(QString::fromStdString(program), list);
    if (!process_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error(program + " cannot start; scripts/install-deps installs it");
}

// stopProcess also runs when a factory below throws after its wait, since the unique_ptr already
// owns the peer by then.
DesktopPeer::~DesktopPeer() { platform::testing::stopProcess(*process_); }

std::unique_ptr<DesktopPeer> DesktopPeer::trayPanel(bool dark) {
    std::vector<std::string> arguments{"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200", "--height", "32",
                                       "--SetPartialStrut", "true"};
    // Tinted wholly, over nothing: the panel is the tint's colour.
    if (dark) arguments.insert(arguments.end(), {"--transparent", "true", "--tint", "0x1d1d1d", "--alpha", "0"});
    std::unique_ptr<DesktopPeer> panel(new DesktopPeer("trayer", arguments));
    // Owning the tray selection is not enough: the 32 is the panel's --height, and it shows in the
    // work area only once the window manager has honoured the strut. Change the two numbers
    // together. Without a window manager that publishes _NET_WORKAREA this runs into the timeout.
    if (!platform::testing::eventually([] { return selectionHasOwner("_NET_SYSTEM_TRAY_S0") && workArea().y() == 32; },
                                       std::chrono::seconds(30)))
        throw std::runtime_error("trayer did not take the system tray and the top of the work area");
    return panel;
}

std::unique_ptr<DesktopPeer> DesktopPeer::compositingManager() {
    std::unique_ptr<DesktopPeer> manager(new DesktopPeer("xcompmgr", {}));
    if (!platform::testing::eventually([] { return selectionHasOwner("_NET_WM_CM_S0"); }, std::chrono::seconds(30)))
        throw std::runtime_error("xcompmgr did not take the compositing manager's selection");
    return manager;
}

std::unique_ptr<DesktopPeer> DesktopPeer::clipboardManager() {
    // In the foreground the program stays the process started here, which is the one the
    // destructor stops.
    std::unique_ptr<DesktopPeer> manager(new DesktopPeer("xfsettingsd", {"--no-daemon"}));
    if (!platform::testing::eventually([] { return selectionHasOwner("CLIPBOARD_MANAGER"); }, std::chrono::seconds(30)))
        throw std::runtime_error("xfsettingsd did not take the clipboard manager's selection");
    return manager;
}

bool selectionHasOwner(const std::string& name) {
    const XcbConnection connection = connectToDisplay();
    const auto owner = xcbReply(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom(connection.get(), name)), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void setTrayColors(const QColor& normal) {
    const XcbConnection connection = connectToDisplay();
    const auto owner = xcbReply(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom(connection.get(), "_NET_SYSTEM_TRAY_S0")), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) throw std::runtime_error("no system tray to tell colours");
    const QRgba64 channels = normal.rgba64();
    std::vector<std::uint32_t> colors;
    // The property holds four colours (normal, error, warning, success) of three 16-bit channels
    // each, so twelve values; all four get the same colour here.
    for (int i = 0; i < 4; ++i) colors.insert(colors.end(), {channels.red(), channels.green(), channels.blue()});
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, owner->owner, atom(connection.get(), "_NET_SYSTEM_TRAY_COLORS"),
                        XCB_ATOM_CARDINAL, 32, std::uint32_t(colors.size()), colors.data());
    xcb_flush(connection.get());
    std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));  // a round trip: it is set
}

QRect workArea() {
    const XcbConnection connection = connectToDisplay();
    const auto property = xcbReply(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, rootOf(connection.get()), atom(connection.get(), "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit values make 16 bytes: x, y, width and height of the first desktop. A missing or
    // shorter property gives a null rectangle, whose y of 0 keeps trayPanel() waiting.
    if (!property || xcb_get_property_value_length(property.get()) < 16) return {};
    const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

std::optional<std::uint32_t> trayIcon(const std::string& windowClass) {
    const XcbConnection connection = connectToDisplay();
    const auto panel = findByClass(connection.get(), rootOf(connection.get()), "trayer");
    // Searching inside the panel only keeps a window of the same class elsewhere on the screen
    // from being taken for the icon.
    return panel ? findByClass(connection.get(), *panel, windowClass) : std::nullopt;
}

}  // namespace platform::ui::testing
