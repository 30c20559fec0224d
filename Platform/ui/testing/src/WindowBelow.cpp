/*
 * Opens a window over a connection of its own and counts the button presses that the X server
 * delivers to it. They wait in the connection's queue until clicks() collects them.
 */
#include <platform/ui/testing/WindowBelow.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::ui::testing {

WindowBelow::WindowBelow(int x, int y, int width, int height) : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // The values must follow the order of their mask bits: override-redirect, which keeps the
    // window manager out, then the event mask.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, std::int16_t(x), std::int16_t(y), std::uint16_t(width),
                      std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
}

WindowBelow::~WindowBelow() { xcb_disconnect(connection_); }

int WindowBelow::clicks() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client. The count is a running total.
        clicks_ += (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
        std::free(event);
    }
    return clicks_;
}

}  // namespace platform::ui::testing
