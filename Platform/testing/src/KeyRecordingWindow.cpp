/*
 * Opens a small X11 window, gives it the input focus and records the key events it gets as strings
 * such as "+38" and "-38". The constructor waits for the window to be mapped and for the server to
 * have handled the focus request before it returns. After that keys() drains the events that have
 * arrived and adds them to one growing list. Everything goes over a single connection, whose
 * ordering the round trips rely on.
 */
#include <platform/testing/KeyRecordingWindow.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

struct KeyRecordingWindow::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    std::vector<std::string> keys;
};

KeyRecordingWindow::KeyRecordingWindow() : impl_(std::make_unique<Impl>()) {
    impl_->connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(impl_->connection)) throw std::runtime_error("no X display for the key window");
    xcb_connection_t* connection = impl_->connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    impl_->window = xcb_generate_id(connection);
    // The structure mask is what brings the map notice; without it the loop below would wait
    // forever.
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, impl_->window, screen->root, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection, impl_->window);
    xcb_flush(connection);
    // The server refuses the focus to a window that is not viewable, so the map notice has to come
    // first. A null event means the connection failed and ends the loop.
    while (auto* event = xcb_wait_for_event(connection)) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // comparison.
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) break;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, impl_->window, XCB_CURRENT_TIME);
    // The server handles a connection's requests in order, so this reply proves that the focus
    // request before it was processed.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

KeyRecordingWindow::~KeyRecordingWindow() { xcb_disconnect(impl_->connection); }

std::vector<std::string> KeyRecordingWindow::keys() {
    // Events the server sent before the reply are in the local queue once the reply is read, so
    // the polling below finds them without blocking.
    std::free(xcb_get_input_focus_reply(impl_->connection, xcb_get_input_focus(impl_->connection), nullptr));  // a round trip
    while (auto* event = xcb_poll_for_event(impl_->connection)) {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
            impl_->keys.push_back((type == XCB_KEY_PRESS ? "+" : "-") +
                                  std::to_string(reinterpret_cast<xcb_key_press_event_t*>(event)->detail));
        std::free(event);
    }
    return impl_->keys;
}

// Gives the lowest keycode that has the keysym in one of its columns, or 0 if there is none. With
// a minimum keycode of 8, a match at index 30 gives 38.
std::uint8_t KeyRecordingWindow::keycode(std::uint32_t keysym) const {
    xcb_connection_t* connection = impl_->connection;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    std::uint8_t found = 0;
    for (int key = 0; key < count && !found; ++key)
        for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
            if (keysyms[key * mapping->keysyms_per_keycode + column] == keysym) {
                found = std::uint8_t(setup->min_keycode + key);
                break;
            }
    std::free(mapping);
    return found;
}

// The checked request waits for the server's verdict, so a key another client has already grabbed
// gives false.
bool KeyRecordingWindow::grabOnRoot(std::uint32_t keysym) {
    xcb_connection_t* connection = impl_->connection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* error = xcb_request_check(connection, xcb_grab_key_checked(connection, 1, root, XCB_MOD_MASK_ANY, keycode(keysym),
                                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
}

}  // namespace platform::testing
