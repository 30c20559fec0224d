#include "linux/input/XkbKeyboardLayout.h"
#include "linux/input/MacKeyCodes.h"

#include "linux/x11/X11Keymap.h"
#include "linux/input/XkbHandles.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <mutex>
#include <utility>

namespace platform::linux_backend {

namespace {

// A dead key types nothing by itself; it is shown as its spacing accent, as a key cap would.
xkb_keysym_t displayedSymbol(xkb_keysym_t symbol) {
    static constexpr std::pair<xkb_keysym_t, std::uint32_t> accents[] = {
        {XKB_KEY_dead_grave, 0x60},        {XKB_KEY_dead_acute, 0xb4},   {XKB_KEY_dead_circumflex, 0x5e},
        {XKB_KEY_dead_tilde, 0x7e},        {XKB_KEY_dead_macron, 0xaf},  {XKB_KEY_dead_breve, 0x2d8},
        {XKB_KEY_dead_abovedot, 0x2d9},    {XKB_KEY_dead_diaeresis, 0xa8}, {XKB_KEY_dead_abovering, 0x2da},
        {XKB_KEY_dead_doubleacute, 0x2dd}, {XKB_KEY_dead_caron, 0x2c7},  {XKB_KEY_dead_cedilla, 0xb8},
        {XKB_KEY_dead_ogonek, 0x2db},
    };
    for (const auto& [dead, accent] : accents)
        if (symbol == dead) return xkb_utf32_to_keysym(accent);
    return symbol;
}

std::optional<std::string> utf8(xkb_keysym_t symbol) {
    char buffer[16] = {};
    const int length = xkb_keysym_to_utf8(symbol, buffer, sizeof buffer);
    if (length <= 1) return std::nullopt;  // the count includes the terminating zero
    return std::string(buffer, static_cast<std::size_t>(length - 1));
}

std::optional<std::string> printableText(xkb_keysym_t typed) {
    const xkb_keysym_t symbol = displayedSymbol(typed);
    if (symbol == XKB_KEY_NoSymbol) return std::nullopt;
    const std::uint32_t codePoint = xkb_keysym_to_utf32(symbol);
    if (codePoint == 0 || codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) return std::nullopt;
    return utf8(symbol);
}

xkb_mod_mask_t modifierMask(xkb_keymap* keymap, const char* name) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
}

// One compiled keymap in one group. The keymap never changes once compiled and every
// translation makes its own state, so any thread may translate.
class XkbKeymapLayout final : public KeyboardLayout {
public:
    XkbKeymapLayout(XkbKeymap keymap, xkb_layout_index_t group) : keymap_(std::move(keymap)), group_(group) {
        numLock_ = modifierMask(keymap_.get(), XKB_MOD_NAME_NUM);
        shift_ = modifierMask(keymap_.get(), XKB_MOD_NAME_SHIFT);
        control_ = modifierMask(keymap_.get(), XKB_MOD_NAME_CTRL);
        super_ = modifierMask(keymap_.get(), XKB_MOD_NAME_LOGO);
        // The third level (AltGr) is the modifier the evdev rules map ISO_Level3_Shift to.
        level3_ = modifierMask(keymap_.get(), "Mod5");
    }

    std::optional<std::string> translate(std::uint16_t keyCode) const override {
        auto key = xkbKey(keyCode);
        if (!key) return std::nullopt;
        // Keypad keys type their digits, as they do on a keyboard without Num Lock.
        XkbState state = stateWith(0, numLock_);
        if (!state) return std::nullopt;
        return printableText(xkb_state_key_get_one_sym(state.get(), *key));
    }

    std::optional<std::string> translate(std::uint16_t keyCode, const Modifiers& modifiers) const override {
        auto key = xkbKey(keyCode);
        if (!key) return std::nullopt;
        xkb_mod_mask_t held = 0;
        if (modifiers.shift) held |= shift_;
        if (modifiers.option) held |= level3_;
        if (modifiers.control) held |= control_;
        if (modifiers.command) held |= super_;
        XkbState state = stateWith(held, numLock_);
        if (!state) return std::nullopt;
        const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state.get(), *key);
        if (symbol == XKB_KEY_NoSymbol) return std::nullopt;
        if (const xkb_keysym_t shown = displayedSymbol(symbol); shown != symbol) return utf8(shown);
        // The state's own text applies control: control with a letter types its control character.
        char buffer[32] = {};
        const int length = xkb_state_key_get_utf8(state.get(), *key, buffer, sizeof buffer);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(length));
    }

private:
    static std::optional<xkb_keycode_t> xkbKey(std::uint16_t keyCode) {
        auto evdev = evdevKeyCode(keyCode);
        if (!evdev) return std::nullopt;
        return *evdev + xkbKeyCodeOffset;
    }

    XkbState stateWith(xkb_mod_mask_t depressed, xkb_mod_mask_t locked) const {
        XkbState state(xkb_state_new(keymap_.get()));
        if (state) xkb_state_update_mask(state.get(), depressed, 0, locked, 0, 0, group_);
        return state;
    }

    XkbKeymap keymap_;
    xkb_layout_index_t group_;
    xkb_mod_mask_t numLock_ = 0;
    xkb_mod_mask_t shift_ = 0;
    xkb_mod_mask_t control_ = 0;
    xkb_mod_mask_t super_ = 0;
    xkb_mod_mask_t level3_ = 0;
};

// The X server's layout, made again for each change of its keymap or group.
class X11KeyboardLayout final : public KeyboardLayout {
public:
    explicit X11KeyboardLayout(std::unique_ptr<X11Keymap> keymap) : keymap_(std::move(keymap)) {}

    std::optional<std::string> translate(std::uint16_t keyCode) const override { return layout()->translate(keyCode); }

    std::optional<std::string> translate(std::uint16_t keyCode, const Modifiers& modifiers) const override {
        return layout()->translate(keyCode, modifiers);
    }

private:
    std::shared_ptr<const KeyboardLayout> layout() const {
        const X11Keymap::Snapshot snapshot = keymap_->current();
        std::lock_guard lock(mutex_);
        if (!current_ || generation_ != snapshot.generation) {
            current_ = std::make_shared<XkbKeymapLayout>(XkbKeymap(xkb_keymap_ref(snapshot.keymap.get())), snapshot.group);
            generation_ = snapshot.generation;
        }
        return current_;
    }

    const std::unique_ptr<X11Keymap> keymap_;
    mutable std::mutex mutex_;
    mutable std::uint64_t generation_ = 0;
    mutable std::shared_ptr<const KeyboardLayout> current_;
};

}  // namespace

std::shared_ptr<const KeyboardLayout> x11KeyboardLayout() {
    auto keymap = X11Keymap::open();
    if (!keymap) return nullptr;
    return std::make_shared<X11KeyboardLayout>(std::move(keymap));
}

std::shared_ptr<const KeyboardLayout> namedKeyboardLayout(const std::string& layoutName, const std::string& variant) {
    // The environment's XKB_DEFAULT_* must not change what a named layout means.
    XkbContext context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) return nullptr;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names names{"evdev", "pc105", layoutName.c_str(), variant.c_str(), ""};
    XkbKeymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return nullptr;
    return std::make_shared<XkbKeymapLayout>(std::move(keymap), 0);
}

}  // namespace platform::linux_backend
