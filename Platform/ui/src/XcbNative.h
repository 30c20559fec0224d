#pragma once

#include <xcb/xcb.h>

#include <string_view>

namespace platform::ui {

// The application's X connection; none unless the application is a GUI one on X.
xcb_connection_t* x11Connection();
// The screen the connection was opened on, which is the one DISPLAY names.
int x11Screen();
// The atom named `name`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);

}  // namespace platform::ui
