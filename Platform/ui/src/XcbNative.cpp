/*
 * Gives the rest of the library raw xcb access: Qt's own connection when the application runs on
 * X, the default screen's number, and atoms by name.
 */
#include "XcbNative.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace platform::ui {

xcb_connection_t* x11Connection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The connection belongs to Qt, so callers must not disconnect it.
    return x11 ? x11->connection() : nullptr;
}

int x11Screen() {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name means DISPLAY: ":0.1" gives screen 1.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return 0;
    std::free(host);
    return screen;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 asks the server to create a missing atom, so getting one does not show that anybody
    // uses it.
    auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

}  // namespace platform::ui
