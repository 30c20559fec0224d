#include "linux/input/XkbKeyFinder.h"

#include "linux/input/MacKeyCodes.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <mutex>

namespace platform::linux_backend {

namespace {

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

std::optional<KeyStroke> findKeyStroke(xkb_keymap* keymap, xkb_layout_index_t layout, std::uint32_t keysym) {
    for (xkb_level_index_t level = 0; level < 3; ++level) {
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
            if (level >= xkb_keymap_num_levels_for_key(keymap, key, layout)) continue;
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &symbols);
            if (count != 1 || symbols[0] != keysym) continue;
            xkb_mod_mask_t masks[4] = {};
            const std::size_t found = xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks, 4);
            for (std::size_t index = 0; index < found; ++index)
                if (auto modifiers = modifierKeysFor(keymap, layout, masks[index])) return KeyStroke{key - xkbKeyCodeOffset, std::move(*modifiers)};
        }
    }
    return std::nullopt;
}

std::optional<KeyStroke> XkbKeyFinder::findKeyStroke(std::uint32_t keysym) {
    X11Keymap::Snapshot snapshot;
    {
        std::lock_guard lock(mutex_);
        if (!keymap_) keymap_ = X11Keymap::open();
        if (!keymap_) return std::nullopt;
        snapshot = keymap_->current();
    }
    return linux_backend::findKeyStroke(snapshot.keymap.get(), snapshot.group, keysym);
}

}  // namespace platform::linux_backend
