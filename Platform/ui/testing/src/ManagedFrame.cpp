/*
 * Asks the X server directly where a window sits, on a new connection for each call. A failed
 * connection or a missing reply gives nullopt in both functions, so a caller cannot tell the two
 * apart.
 */
#include <platform/ui/testing/ManagedFrame.h>

#include "XcbClient.h"

namespace platform::ui::testing {

std::optional<QRect> managedFrame(std::uint32_t window) {
    const XcbConnection connection = openXcbConnection();
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    // Climbs one parent at a time until the parent is the root: for a client inside a frame on the
    // root, the second pass stops at the frame. Without a window manager the first pass stops at
    // the window itself.
    for (;;) {
        const auto tree = xcbReply(xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root) break;
        window = tree->parent;
    }
    const auto geometry = xcbReply(xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    if (!geometry) return std::nullopt;
    const int border = geometry->border_width;
    // X gives the position of the border's outer corner but a size without the border: a width of
    // 100 with a border of 2 becomes 104.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

std::optional<QRect> clientArea(std::uint32_t window) {
    const XcbConnection connection = openXcbConnection();
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const auto geometry = xcbReply(xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    // The geometry's own x and y are relative to the parent, so the window's corner (0, 0) is
    // translated to the root instead.
    const auto placed =
        xcbReply(xcb_translate_coordinates_reply(connection.get(), xcb_translate_coordinates(connection.get(), window, root, 0, 0), nullptr));
    if (!geometry || !placed) return std::nullopt;
    return QRect(placed->dst_x, placed->dst_y, geometry->width, geometry->height);
}

}  // namespace platform::ui::testing
