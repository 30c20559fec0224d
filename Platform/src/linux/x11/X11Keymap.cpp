#include "linux/x11/X11Keymap.h"

#include "linux/x11/XcbXkb.h"
#include "linux/input/XkbHandles.h"
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace platform::linux_backend {

namespace {

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

struct X11Keymap::Impl {
    std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection;
    XkbContext context;
    std::int32_t device = -1;
    std::uint8_t firstEvent = 0;
    mutable std::mutex mutex;
    mutable Snapshot snapshot;

    void selectEvents() const {
        const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
        const std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                                       XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                                       XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        xcb_xkb_select_events_details_t details = {};
        details.affectState = XCB_XKB_STATE_PART_GROUP_STATE;
        details.stateDetails = XCB_XKB_STATE_PART_GROUP_STATE;
        details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
        xcb_xkb_select_events_aux(connection.get(), static_cast<xcb_xkb_device_spec_t>(device), events, 0, 0, mapParts, mapParts,
                                  &details);
        xcb_flush(connection.get());
    }

    bool reload() const {
        xkb_keymap* compiled = xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!compiled) return false;
        std::shared_ptr<xkb_keymap> keymap(compiled, &xkb_keymap_unref);
        XkbState serverState(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
        snapshot.group = serverState ? xkb_state_serialize_layout(serverState.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
        snapshot.keymap = std::move(keymap);
        ++snapshot.generation;
        return true;
    }

    void readEvents() const {
        bool mapChanged = false;
        std::optional<xkb_layout_index_t> group;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection.get())) {
            if ((event->response_type & 0x7f) == firstEvent) {
                const std::uint8_t xkbType = event->pad0;  // the XKB event's own type follows the response type
                if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) mapChanged = true;
                if (xkbType == XCB_XKB_STATE_NOTIFY) group = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event)->group;
            }
            std::free(event);
        }
        if (mapChanged) {
            reload();
        } else if (group && *group != snapshot.group) {
            snapshot.group = *group;
            ++snapshot.generation;
        }
    }
};

std::unique_ptr<X11Keymap> X11Keymap::open() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->connection.reset(xcb_connect(nullptr, nullptr));
    if (!impl->connection || xcb_connection_has_error(impl->connection.get())) return nullptr;
    if (!xkb_x11_setup_xkb_extension(impl->connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &impl->firstEvent, nullptr))
        return nullptr;
    impl->device = xkb_x11_get_core_keyboard_device_id(impl->connection.get());
    if (impl->device < 0) return nullptr;
    impl->context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!impl->context) return nullptr;
    impl->selectEvents();
    if (!impl->reload()) return nullptr;
    return std::unique_ptr<X11Keymap>(new X11Keymap(std::move(impl)));
}

X11Keymap::X11Keymap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Keymap::~X11Keymap() = default;

X11Keymap::Snapshot X11Keymap::current() const {
    std::lock_guard lock(impl_->mutex);
    impl_->readEvents();
    return impl_->snapshot;
}

}  // namespace platform::linux_backend
