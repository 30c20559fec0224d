/*
 * Asks the X server for the selection's owner, subscribes to XFixes notices about it, and reads
 * these from the application's native events. Without a connection or XFixes the constructor
 * returns early and the first value stays. The application object must exist by the time the
 * filter is installed.
 */
#include "SelectionOwnerWatch.h"

#include "XcbNative.h"

#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace platform::ui {

SelectionOwnerWatch::SelectionOwnerWatch(std::string_view prefix, bool awayFromX) : owned_(awayFromX) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const int screen = x11Screen();
    selection_ = internAtom(connection, std::string(prefix) + std::to_string(screen));
    auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection_), nullptr);
    owned_ = owner && owner->owner != XCB_NONE;
    std::free(owner);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) return;
    xfixesEvents_ = xfixes->first_event;
    // XFixes expects a client to agree on a version before its other requests. The reply itself is
    // not needed, only freed.
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Advances to the application's own screen, whose root window the subscription names.
    for (int i = 0; i < screen && screens.rem; ++i) xcb_screen_next(&screens);
    xcb_xfixes_select_selection_input(connection, screens.data->root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    qGuiApp->installNativeEventFilter(this);
}

bool SelectionOwnerWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !xfixesEvents_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the bit that marks events sent by another client. Extension events are
    // numbered from the base the server assigned.
    if ((event->response_type & 0x7f) != xfixesEvents_ + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != selection_) return false;
    const bool owned = notice->owner != XCB_NONE;
    // One owner replacing another directly leaves the value true, so no change is signalled.
    if (owned != owned_) {
        owned_ = owned;
        changes_.notify();
    }
    // False lets the event travel on to Qt and other filters.
    return false;
}

}  // namespace platform::ui
