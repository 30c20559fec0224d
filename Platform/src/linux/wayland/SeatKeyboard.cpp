/*
 * Finds out through XInput 2 whether XWayland shows an enabled keyboard, and waits for one. open()
 * keeps an X11 session only once device hierarchy events are selected on it. waitUntilPresent()
 * uses these events just to wake up and asks isPresent() for the actual state each time.
 */
#include "linux/wayland/SeatKeyboard.h"

#include "linux/x11/X11Connection.h"

#include <xcb/xinput.h>

#include <poll.h>

#include <cstdlib>
#include <string_view>

namespace platform::linux_backend {

namespace {

constexpr int wakeUpMs = 50;

bool selectHierarchyChanges(const X11Session& session) {
    xcb_connection_t* connection = session.connection();
    auto version = reply(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 0), nullptr));
    if (!version || version->major_version < 2) return false;
    // The request carries a header followed directly by its mask words, so `bits` must come right
    // after `head`; the 1 is the number of 4-byte words.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    auto* error = xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, session.root(), 1, &mask.head));
    std::free(error);
    return error == nullptr;
}

}  // namespace

std::unique_ptr<SeatKeyboard> SeatKeyboard::open() {
    X11Connection connection;
    auto session = connection.session();
    if (!session || !selectHierarchyChanges(*session)) return nullptr;
    return std::unique_ptr<SeatKeyboard>(new SeatKeyboard(std::move(session)));
}

SeatKeyboard::SeatKeyboard(std::shared_ptr<X11Session> session) : session_(std::move(session)) {}

SeatKeyboard::~SeatKeyboard() = default;

// An enabled keyboard beside the core one and the XTEST ones that every server has.
bool SeatKeyboard::isPresent() const {
    xcb_connection_t* connection = session_->connection();
    auto devices = reply(xcb_input_xi_query_device_reply(connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!devices) return false;
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem; xcb_input_xi_device_info_next(&it)) {
        const xcb_input_xi_device_info_t* device = it.data;
        if (device->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD || !device->enabled) continue;
        // The name comes without a terminating null, so its length must go with it.
        const std::string_view name(xcb_input_xi_device_info_name(device), std::size_t(xcb_input_xi_device_info_name_length(device)));
        if (name.find("XTEST") == std::string_view::npos) return true;
    }
    return false;
}

bool SeatKeyboard::waitUntilPresent(const base::CancellationToken& givenUp) const {
    xcb_connection_t* connection = session_->connection();
    while (!isPresent()) {
        // Looked at after the device query, so a keyboard already there gives true even when
        // cancelled. A broken connection ends the wait too, since isPresent() would go on
        // answering false.
        if (givenUp.isCancelled() || xcb_connection_has_error(connection)) return false;
        // Reading a reply can pull an event into xcb's own queue, where poll() does not see it;
        // the timeout bounds that delay.
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, wakeUpMs);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
    }
    return true;
}

}  // namespace platform::linux_backend
