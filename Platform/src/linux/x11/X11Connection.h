#pragma once

#include <platform/Geometry.h>

#include <xcb/xcb.h>

#include <memory>
#include <mutex>
#include <optional>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform::linux_backend {

// One open XCB connection to the display of $DISPLAY with its root window.
class X11Session {
public:
    X11Session(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}
    ~X11Session() { xcb_disconnect(connection_); }
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(std::string_view name) const;
    // Where the primary display's top-left lies in root coordinates.
    Point primaryOrigin() const;
    // The RandR monitors' frames in root coordinates, the primary first; the whole screen
    // when RandR lists none.
    std::optional<std::vector<Rect>> monitors() const;
    struct NamedMonitor {
        std::string name;  // empty for the whole screen
        Rect frame;
    };
    // The same with each monitor's name.
    std::optional<std::vector<NamedMonitor>> namedMonitors() const;
    // The keys whose current mapping carries the keysym, in any column.
    std::vector<xcb_keycode_t> keycodes(std::uint32_t keysym) const;
    // The core state of the modifiers, locked ones included, and buttons (an X event state
    // mask), after every event the server has handled so far; absent when the server is gone.
    std::optional<std::uint16_t> inputState() const;

private:
    std::optional<std::vector<NamedMonitor>> listMonitors(bool withNames) const;
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

// Over XCB rather than Xlib, so that a server going away reads as a failure instead of ending
// the process. A broken connection is dropped and opened again on the next use.
class X11Connection {
public:
    // Null when no display can be opened.
    std::shared_ptr<X11Session> session();

private:
    std::mutex mutex_;
    std::shared_ptr<X11Session> session_;
};

// Frees an XCB reply.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
XcbReply<T> reply(T* raw) {
    return XcbReply<T>(raw, &std::free);
}

}  // namespace platform::linux_backend
