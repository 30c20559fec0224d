#include "linux/x11/X11RawEvents.h"

#include <xcb/xinput.h>

namespace platform::linux_backend {

bool selectRawInput(const X11Session& session, bool buttons) {
    auto* connection = session.connection();
    auto version = reply(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 1), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1)) return false;
    std::uint32_t bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
    if (buttons) bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
    auto* error = xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, session.root(), 1, &mask.head));
    std::free(error);
    return error == nullptr;
}

std::optional<X11RawEvents::Event> decodeRawEvent(const xcb_input_raw_key_press_event_t& raw) {
    const bool isKey = raw.event_type == XCB_INPUT_RAW_KEY_PRESS || raw.event_type == XCB_INPUT_RAW_KEY_RELEASE;
    if (!isKey && raw.event_type != XCB_INPUT_RAW_BUTTON_PRESS && raw.event_type != XCB_INPUT_RAW_BUTTON_RELEASE) return std::nullopt;
    const bool pressed = raw.event_type == XCB_INPUT_RAW_KEY_PRESS || raw.event_type == XCB_INPUT_RAW_BUTTON_PRESS;
    return X11RawEvents::Event{isKey, pressed, raw.detail, (raw.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0};
}

std::unique_ptr<X11RawEvents> X11RawEvents::open(bool buttons, Handler handler) {
    X11Connection connection;
    auto session = connection.session();
    if (!session || !selectRawInput(*session, buttons)) return nullptr;
    return std::make_unique<X11RawEvents>(std::move(session), std::move(handler));
}

X11RawEvents::X11RawEvents(std::shared_ptr<X11Session> session, Handler handler)
    : session_(std::move(session)), handler_(std::move(handler)),
      notifier_(new QSocketNotifier(xcb_get_file_descriptor(session_->connection()), QSocketNotifier::Read)) {
    extension_ = xcb_get_extension_data(session_->connection(), &xcb_input_id)->major_opcode;
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] { drain(); });
}

X11RawEvents::~X11RawEvents() {
    notifier_->setEnabled(false);
    QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
    // It keeps the session, so the socket stays open until the notifier has gone.
    QObject::connect(notifier_, &QObject::destroyed, [session = session_] {});
    notifier_->deleteLater();
}

void X11RawEvents::drain() {
    auto* connection = session_->connection();
    // A handler may close what owns this reader; nothing of it is touched after that.
    std::weak_ptr<bool> alive = alive_;
    while (auto* event = xcb_poll_for_event(connection)) {
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC && raw->extension == extension_) {
            if (const auto decoded = decodeRawEvent(*raw)) handler_(*decoded);
        }
        std::free(event);
        if (alive.expired()) return;
    }
    // A server that went away leaves the socket readable for ever; nothing more will come.
    if (xcb_connection_has_error(connection)) notifier_->setEnabled(false);
}

}  // namespace platform::linux_backend
