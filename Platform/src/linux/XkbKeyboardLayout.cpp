#include "linux/XkbKeyboardLayout.h"
#include "linux/MacKeyCodes.h"

#include <platform/TableKeyboardLayout.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace platform::linux_backend {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;
using State = std::unique_ptr<xkb_state, StateDeleter>;

// The text of every mapped key, worked out once from the keymap: translation is then a lookup
// that needs no xkbcommon state.
class XkbKeyTable {
public:
    static std::map<std::uint16_t, std::string> of(xkb_keymap* keymap, xkb_layout_index_t group) {
        std::map<std::uint16_t, std::string> table;
        State state(xkb_state_new(keymap));
        if (!state) return table;
        // Keypad keys type their digits, as they do on a keyboard without Num Lock.
        xkb_mod_mask_t numLock = 0;
        const xkb_mod_index_t numIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM);
        if (numIndex != XKB_MOD_INVALID) numLock = xkb_mod_mask_t{1} << numIndex;
        xkb_state_update_mask(state.get(), 0, 0, numLock, 0, 0, group);

        for (std::uint32_t macKeyCode = 0; macKeyCode <= 127; ++macKeyCode) {
            auto evdev = evdevKeyCode(static_cast<std::uint16_t>(macKeyCode));
            if (!evdev) continue;
            const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state.get(), *evdev + xkbKeyCodeOffset);
            if (auto text = printableText(symbol)) table.emplace(static_cast<std::uint16_t>(macKeyCode), *text);
        }
        return table;
    }

private:
    // A dead key types nothing by itself; it is shown as its spacing accent, as a key cap would.
    static xkb_keysym_t displayedSymbol(xkb_keysym_t symbol) {
        static constexpr std::pair<xkb_keysym_t, std::uint32_t> accents[] = {
            {XKB_KEY_dead_grave, 0x60},       {XKB_KEY_dead_acute, 0xb4},     {XKB_KEY_dead_circumflex, 0x5e},
            {XKB_KEY_dead_tilde, 0x7e},       {XKB_KEY_dead_macron, 0xaf},    {XKB_KEY_dead_breve, 0x2d8},
            {XKB_KEY_dead_abovedot, 0x2d9},   {XKB_KEY_dead_diaeresis, 0xa8}, {XKB_KEY_dead_abovering, 0x2da},
            {XKB_KEY_dead_doubleacute, 0x2dd}, {XKB_KEY_dead_caron, 0x2c7},   {XKB_KEY_dead_cedilla, 0xb8},
            {XKB_KEY_dead_ogonek, 0x2db},
        };
        for (const auto& [dead, accent] : accents)
            if (symbol == dead) return xkb_utf32_to_keysym(accent);
        return symbol;
    }

    static std::optional<std::string> printableText(xkb_keysym_t typed) {
        const xkb_keysym_t symbol = displayedSymbol(typed);
        if (symbol == XKB_KEY_NoSymbol) return std::nullopt;
        const std::uint32_t codePoint = xkb_keysym_to_utf32(symbol);
        if (codePoint == 0 || codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) return std::nullopt;
        char buffer[16] = {};
        const int length = xkb_keysym_to_utf8(symbol, buffer, sizeof buffer);
        if (length <= 1) return std::nullopt;  // the count includes the terminating zero
        return std::string(buffer, static_cast<std::size_t>(length - 1));
    }
};

std::shared_ptr<const KeyboardLayout> xkbLayout(xkb_keymap* keymap, xkb_layout_index_t group) {
    return std::make_shared<TableKeyboardLayout>(XkbKeyTable::of(keymap, group));
}

}  // namespace

std::shared_ptr<const KeyboardLayout> x11KeyboardLayout() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get())) return nullptr;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0) return nullptr;
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) return nullptr;
    Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return nullptr;
    State serverState(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    const xkb_layout_index_t group =
        serverState ? xkb_state_serialize_layout(serverState.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    return xkbLayout(keymap.get(), group);
}

std::shared_ptr<const KeyboardLayout> namedKeyboardLayout(const std::string& layoutName) {
    // The environment's XKB_DEFAULT_* must not change what a named layout means.
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) return nullptr;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names names{"evdev", "pc105", layoutName.c_str(), "", ""};
    Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return nullptr;
    return xkbLayout(keymap.get(), 0);
}

}  // namespace platform::linux_backend
