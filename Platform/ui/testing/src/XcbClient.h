#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::ui::testing {

// A connection of its own to the X server of $DISPLAY; check xcb_connection_has_error before use.
using XcbConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

inline XcbConnection openXcbConnection() { return XcbConnection(xcb_connect(nullptr, nullptr), &xcb_disconnect); }

// An XCB reply, freed with it; null when the request failed.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> xcbReply(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace platform::ui::testing
