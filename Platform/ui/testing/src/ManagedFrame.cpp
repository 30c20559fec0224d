#include <platform/ui/testing/ManagedFrame.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::ui::testing {

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

std::optional<QRect> managedFrame(std::uint32_t window) {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    for (;;) {
        const auto tree = owned(xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root) break;
        window = tree->parent;
    }
    const auto geometry = owned(xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    if (!geometry) return std::nullopt;
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

std::optional<QRect> clientArea(std::uint32_t window) {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const auto geometry = owned(xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    const auto placed =
        owned(xcb_translate_coordinates_reply(connection.get(), xcb_translate_coordinates(connection.get(), window, root, 0, 0), nullptr));
    if (!geometry || !placed) return std::nullopt;
    return QRect(placed->dst_x, placed->dst_y, geometry->width, geometry->height);
}

}  // namespace platform::ui::testing
