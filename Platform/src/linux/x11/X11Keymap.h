#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

namespace platform::linux_backend {

// The keymap of the X server ($DISPLAY) and the group it types in, over one connection of its
// own. The connection asks for the XKB events that change what keys type (a new keyboard, a new
// map, a group switch); each current() reads those queued since the last call and compiles the
// keymap again only when the map changed, so a layout switch is seen by the next call without a
// round trip or a compile per key. Thread-safe.
class X11Keymap {
public:
    // Null when no display opens or it lacks XKB.
    static std::unique_ptr<X11Keymap> open();
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    struct Snapshot {
        std::shared_ptr<xkb_keymap> keymap;  // never changes once compiled
        xkb_layout_index_t group = 0;
        std::uint64_t generation = 0;  // moves with every change of either
    };
    Snapshot current() const;

private:
    struct Impl;
    explicit X11Keymap(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::linux_backend
