#pragma once

// Owning handles of libxkbcommon's reference-counted objects: each drops its reference on going.
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace platform::linux_backend {

struct XkbContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapUnref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct XkbStateUnref {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

using XkbContext = std::unique_ptr<xkb_context, XkbContextUnref>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbKeymapUnref>;
using XkbState = std::unique_ptr<xkb_state, XkbStateUnref>;

}  // namespace platform::linux_backend
