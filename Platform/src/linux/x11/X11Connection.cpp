#include "linux/x11/X11Connection.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <string>

namespace platform::linux_backend {

xcb_atom_t X11Session::atom(std::string_view name) const {
    auto found = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return found ? found->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint16_t> X11Session::inputState() const {
    auto pointer = reply(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    if (!pointer) return std::nullopt;
    return pointer->mask;
}

std::optional<std::vector<X11Session::NamedMonitor>> X11Session::namedMonitors() const { return listMonitors(true); }

// The names cost a round trip each, so only namedMonitors() asks for them.
std::optional<std::vector<X11Session::NamedMonitor>> X11Session::listMonitors(bool withNames) const {
    auto listed = reply(xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
    std::vector<NamedMonitor> found;
    if (listed) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(listed.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
            NamedMonitor monitor{{}, {{double(it.data->x), double(it.data->y)}, {double(it.data->width), double(it.data->height)}}};
            if (withNames) {
                if (auto name = reply(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, it.data->name), nullptr)))
                    monitor.name.assign(xcb_get_atom_name_name(name.get()), std::size_t(xcb_get_atom_name_name_length(name.get())));
            }
            if (it.data->primary)
                found.insert(found.begin(), std::move(monitor));
            else
                found.push_back(std::move(monitor));
        }
    }
    if (!found.empty()) return found;
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (!geometry) return std::nullopt;
    return std::vector<NamedMonitor>{{{}, {{0, 0}, {double(geometry->width), double(geometry->height)}}}};
}

std::optional<std::vector<Rect>> X11Session::monitors() const {
    auto named = listMonitors(false);
    if (!named) return std::nullopt;
    std::vector<Rect> frames;
    for (const auto& monitor : *named) frames.push_back(monitor.frame);
    return frames;
}

Point X11Session::primaryOrigin() const {
    const auto frames = monitors();
    if (!frames || frames->empty()) return {};
    return frames->front().origin;
}

std::shared_ptr<X11Session> X11Connection::session() {
    std::lock_guard lock(mutex_);
    if (session_ && !xcb_connection_has_error(session_->connection())) return session_;
    session_.reset();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    session_ = std::make_shared<X11Session>(connection, screens.data->root);
    return session_;
}

std::vector<xcb_keycode_t> X11Session::keycodes(std::uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = reply(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
    std::vector<xcb_keycode_t> found;
    if (!mapping) return found;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int key = 0; key < count; ++key)
        for (int column = 0; column < perKey; ++column)
            if (keysyms[key * perKey + column] == keysym) {
                found.push_back(xcb_keycode_t(setup->min_keycode + key));
                break;
            }
    return found;
}

}  // namespace platform::linux_backend
