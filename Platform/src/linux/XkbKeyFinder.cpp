#include "linux/XkbKeyFinder.h"

#include "linux/MacKeyCodes.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <memory>

namespace platform::linux_backend {

namespace {

using XcbConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
using XkbContext = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using XkbKeymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
using XkbState = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;

// The first key whose first level in `layout` carries `keysym`.
std::optional<xkb_keycode_t> keyAtFirstLevel(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keysym_t keysym) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
        for (int index = 0; index < count; ++index)
            if (symbols[index] == keysym) return key;
    }
    return std::nullopt;
}

// The modifier keys that select a level, from the modifier mask it asks for: Shift and the
// level-three shift, whose keys are found in the keymap; none for a mask of other modifiers.
std::optional<std::vector<std::uint32_t>> modifierKeysFor(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_mod_mask_t mask) {
    std::vector<std::uint32_t> keys;
    const struct {
        const char* modifier;
        xkb_keysym_t keysym;
    } selectors[] = {{XKB_MOD_NAME_SHIFT, XKB_KEY_Shift_L}, {"Mod5", XKB_KEY_ISO_Level3_Shift}};
    for (const auto& selector : selectors) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, selector.modifier);
        if (index == XKB_MOD_INVALID || !(mask & (1u << index))) continue;
        mask &= ~(1u << index);
        const auto key = keyAtFirstLevel(keymap, layout, selector.keysym);
        if (!key) return std::nullopt;
        keys.push_back(*key - xkbKeyCodeOffset);
    }
    if (mask != 0) return std::nullopt;
    return keys;
}

}  // namespace

std::optional<KeyStroke> findKeyStroke(std::uint32_t keysym) {
    XcbConnection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0) return std::nullopt;
    XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context) return std::nullopt;
    XkbKeymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS),
                     &xkb_keymap_unref);
    if (!keymap) return std::nullopt;
    XkbState state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device), &xkb_state_unref);
    if (!state) return std::nullopt;
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    for (xkb_level_index_t level = 0; level < 3; ++level) {
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap.get()); key <= xkb_keymap_max_keycode(keymap.get()); ++key) {
            if (level >= xkb_keymap_num_levels_for_key(keymap.get(), key, layout)) continue;
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, level, &symbols);
            if (count != 1 || symbols[0] != keysym) continue;
            xkb_mod_mask_t masks[4] = {};
            const std::size_t found = xkb_keymap_key_get_mods_for_level(keymap.get(), key, layout, level, masks, 4);
            for (std::size_t index = 0; index < found; ++index)
                if (auto modifiers = modifierKeysFor(keymap.get(), layout, masks[index]))
                    return KeyStroke{key - xkbKeyCodeOffset, std::move(*modifiers)};
        }
    }
    return std::nullopt;
}

}  // namespace platform::linux_backend
