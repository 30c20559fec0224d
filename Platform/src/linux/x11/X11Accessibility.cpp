#include <platform/Accessibility.h>

#include "linux/x11/X11Connection.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using linux_backend::reply;

constexpr int maximumDepth = 64;

// Windows as elements. A managed top-level window (one carrying WM_STATE) is a window; its
// frame is grown by the window manager's decorations, and a point on those decorations finds it.
class X11Accessibility final : public Accessibility {
public:
    bool isProcessTrusted() override {
        auto session = connection_.session();
        if (!session) return false;
        // Asked afresh: the connection's cached answer would outlive the server.
        constexpr std::string_view name = "XTEST";
        auto xtest = reply(xcb_query_extension_reply(
            session->connection(),
            xcb_query_extension(session->connection(), static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
        return xtest && xtest->present;
    }

    std::optional<AccessibilityElement> elementAt(Point point) override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int16_t>(std::lround(point.x + origin.x));
        const auto y = static_cast<std::int16_t>(std::lround(point.y + origin.y));
        std::vector<xcb_window_t> path;
        xcb_window_t current = session->root();
        for (int depth = 0; depth < maximumDepth; ++depth) {
            auto translated = reply(xcb_translate_coordinates_reply(
                session->connection(), xcb_translate_coordinates(session->connection(), session->root(), current, x, y),
                nullptr));
            if (!translated) return std::nullopt;
            if (translated->child == XCB_NONE) break;
            current = translated->child;
            path.push_back(current);
        }
        if (path.empty()) return AccessibilityElement{session->root()};
        for (xcb_window_t window : path)
            if (isManaged(*session, window)) return AccessibilityElement{path.back()};
        // On the decorations of a window manager's frame: the window it frames.
        if (auto client = managedDescendant(*session, path.front(), 3)) return AccessibilityElement{*client};
        return AccessibilityElement{path.back()};
    }

    std::optional<std::string> role(AccessibilityElement element) override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        return isManaged(*session, window(element)) ? windowRole : "AXUnknown";
    }

    std::optional<AccessibilityElement> parent(AccessibilityElement element) override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        auto tree = reply(xcb_query_tree_reply(session->connection(),
                                               xcb_query_tree(session->connection(), window(element)), nullptr));
        if (!tree || tree->parent == XCB_NONE) return std::nullopt;
        return AccessibilityElement{tree->parent};
    }

    std::optional<Point> position(AccessibilityElement element) override {
        auto frame = frameOf(element);
        if (!frame) return std::nullopt;
        return frame->origin;
    }

    std::optional<Size> size(AccessibilityElement element) override {
        auto frame = frameOf(element);
        if (!frame) return std::nullopt;
        return frame->size;
    }

    bool setPosition(AccessibilityElement element, Point position) override {
        auto session = connection_.session();
        if (!session) return false;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int32_t>(std::lround(position.x + origin.x));
        const auto y = static_cast<std::int32_t>(std::lround(position.y + origin.y));
        xcb_connection_t* connection = session->connection();
        xcb_void_cookie_t cookie;
        if (windowManagerRuns(*session)) {
            // NorthWest gravity, x and y given, from a pager-like source: the frame's top-left.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window(element);
            message.type = session->atom("_NET_MOVERESIZE_WINDOW");
            message.data.data32[0] = 1 | (1 << 8) | (1 << 9) | (2 << 12);
            message.data.data32[1] = static_cast<std::uint32_t>(x);
            message.data.data32[2] = static_cast<std::uint32_t>(y);
            cookie = xcb_send_event_checked(connection, 0, session->root(),
                                            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                            reinterpret_cast<const char*>(&message));
        } else {
            const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
            cookie = xcb_configure_window_checked(connection, window(element),
                                                  XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        }
        return !reply(xcb_request_check(connection, cookie));
    }

    // The window manager's stacking list runs bottom to top, so the last client of the process
    // is its topmost window. Without a window manager there is no list, and so no window.
    std::optional<AccessibilityElement> mainWindow(std::int32_t pid) override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        const auto clients = windowList(*session, session->root(), "_NET_CLIENT_LIST_STACKING");
        for (auto client = clients.rbegin(); client != clients.rend(); ++client)
            if (processOf(*session, *client) == pid) return AccessibilityElement{*client};
        return std::nullopt;
    }

    std::optional<AccessibilityElement> focusedWindow(std::int32_t pid) override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        const auto active = windowList(*session, session->root(), "_NET_ACTIVE_WINDOW");
        if (active.empty() || active.front() == XCB_NONE || processOf(*session, active.front()) != pid) return std::nullopt;
        return AccessibilityElement{active.front()};
    }

private:
    static std::vector<xcb_window_t> windowList(const linux_backend::X11Session& session, xcb_window_t window, std::string_view name) {
        constexpr std::uint32_t longestList = 4096;
        auto property = reply(xcb_get_property_reply(
            session.connection(), xcb_get_property(session.connection(), 0, window, session.atom(name), XCB_ATOM_WINDOW, 0, longestList),
            nullptr));
        if (!property || property->format != 32) return {};
        const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
        return {values, values + xcb_get_property_value_length(property.get()) / 4};
    }

    static std::optional<std::int32_t> processOf(const linux_backend::X11Session& session, xcb_window_t window) {
        auto property = reply(xcb_get_property_reply(
            session.connection(), xcb_get_property(session.connection(), 0, window, session.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 4) return std::nullopt;
        return *static_cast<const std::int32_t*>(xcb_get_property_value(property.get()));
    }

    static xcb_window_t window(AccessibilityElement element) { return static_cast<xcb_window_t>(element.id); }

    static bool isManaged(const linux_backend::X11Session& session, xcb_window_t window) {
        const xcb_atom_t wmState = session.atom("WM_STATE");
        auto property = reply(xcb_get_property_reply(
            session.connection(), xcb_get_property(session.connection(), 0, window, wmState, XCB_ATOM_ANY, 0, 0), nullptr));
        return property && property->type != XCB_ATOM_NONE;
    }

    static std::optional<xcb_window_t> managedDescendant(const linux_backend::X11Session& session, xcb_window_t window,
                                                         int depth) {
        if (isManaged(session, window)) return window;
        if (depth == 0) return std::nullopt;
        auto tree = reply(xcb_query_tree_reply(session.connection(), xcb_query_tree(session.connection(), window), nullptr));
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (auto found = managedDescendant(session, children[i], depth - 1)) return found;
        return std::nullopt;
    }

    static bool windowManagerRuns(const linux_backend::X11Session& session) {
        const xcb_atom_t check = session.atom("_NET_SUPPORTING_WM_CHECK");
        auto property = reply(xcb_get_property_reply(
            session.connection(), xcb_get_property(session.connection(), 0, session.root(), check, XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        return property && xcb_get_property_value_length(property.get()) == 4;
    }

    // The window's rectangle in global coordinates, grown by the window manager's frame.
    std::optional<Rect> frameOf(AccessibilityElement element) {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        xcb_connection_t* connection = session->connection();
        auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window(element)), nullptr));
        auto translated = reply(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window(element), session->root(), 0, 0), nullptr));
        if (!geometry || !translated) return std::nullopt;
        double left = 0, right = 0, top = 0, bottom = 0;
        auto extents = reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window(element), session->atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (extents && xcb_get_property_value_length(extents.get()) == 16) {
            const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
            left = values[0], right = values[1], top = values[2], bottom = values[3];
        }
        const Point origin = session->primaryOrigin();
        return Rect{{translated->dst_x - left - origin.x, translated->dst_y - top - origin.y},
                    {geometry->width + left + right, geometry->height + top + bottom}};
    }

    linux_backend::X11Connection connection_;
};

}  // namespace

std::shared_ptr<Accessibility> makeX11Accessibility() { return std::make_shared<X11Accessibility>(); }

}  // namespace platform
