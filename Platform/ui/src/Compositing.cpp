#include <platform/ui/Compositing.h>

#include <platform/ui/Notifier.h>

#include "XcbNative.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace platform::ui {

namespace {

// The selection's owner, read once and then kept by the server's notices of each new owner
// (XFixes tells a client of an owner's change, also when the owner's window goes away).
class CompositingWatch final : public QAbstractNativeEventFilter {
public:
    static CompositingWatch& shared() {
        static CompositingWatch* watch = new CompositingWatch(x11Connection());
        return *watch;
    }

    bool isActive() const { return active_; }
    Notifier& changes() { return changes_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !xfixesEvents_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != xfixesEvents_ + XCB_XFIXES_SELECTION_NOTIFY) return false;
        const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notice->selection != selection_) return false;
        const bool active = notice->owner != XCB_NONE;
        if (active != active_) {
            active_ = active;
            changes_.notify();
        }
        return false;
    }

private:
    explicit CompositingWatch(xcb_connection_t* connection) {
        if (!connection) return;
        const int screen = screenNumber();
        selection_ = internAtom(connection, "_NET_WM_CM_S" + std::to_string(screen));
        auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection_), nullptr);
        active_ = owner && owner->owner != XCB_NONE;
        std::free(owner);
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present) return;
        xfixesEvents_ = xfixes->first_event;
        std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen && screens.rem; ++i) xcb_screen_next(&screens);
        xcb_xfixes_select_selection_input(connection, screens.data->root, selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        qGuiApp->installNativeEventFilter(this);
    }

    // The screen the connection was opened on, which is the one DISPLAY names.
    static int screenNumber() {
        int screen = 0;
        char* host = nullptr;
        int display = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
        std::free(host);
        return screen;
    }

    bool active_ = true;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t xfixesEvents_ = 0;
    Notifier changes_;
};

}  // namespace

bool Compositing::isActive() { return CompositingWatch::shared().isActive(); }
Notifier& Compositing::changes() { return CompositingWatch::shared().changes(); }

}  // namespace platform::ui
