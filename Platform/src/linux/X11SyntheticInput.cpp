#include <platform/SyntheticInput.h>

#include "linux/MacKeyCodes.h"
#include "linux/X11Connection.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using linux_backend::reply;

constexpr int pixelsPerWheelClick = 40;

// Moves are fake motion events (the held button makes a drag), the left button is button 1,
// and scrolls become wheel clicks of 40 pixels each, the remainder kept per axis.
class X11SyntheticInput final : public SyntheticInput {
public:
    bool postMouseEvent(MouseEventType type, Point location) override {
        auto session = connection_.session();
        if (!session) return false;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int16_t>(std::lround(location.x + origin.x));
        const auto y = static_cast<std::int16_t>(std::lround(location.y + origin.y));
        bool posted = fake(*session, XCB_MOTION_NOTIFY, 0, x, y);
        if (type == MouseEventType::leftMouseDown) posted = posted && fake(*session, XCB_BUTTON_PRESS, 1);
        if (type == MouseEventType::leftMouseUp) posted = posted && fake(*session, XCB_BUTTON_RELEASE, 1);
        return posted;
    }

    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override {
        auto session = connection_.session();
        if (!session) return false;
        std::lock_guard lock(mutex_);
        return clicks(*session, vertical_, wheel1, 4, 5) && clicks(*session, horizontal_, wheel2, 6, 7);
    }

    bool canMakeKeyEvent(const KeyEvent& event) override {
        auto session = connection_.session();
        return session && hasXTest(*session) && keyFor(*session, event);
    }

    // The flags' modifier keys go down before the key and up after it, and so does Shift when
    // the text needs it.
    bool postKeyEvent(const KeyEvent& event) override {
        auto session = connection_.session();
        if (!session || !hasXTest(*session)) return false;
        const auto key = keyFor(*session, event);
        if (!key) return false;
        std::vector<xcb_keycode_t> modifiers;
        for (const auto& [flag, keysym] : modifierKeys) {
            const bool wanted = (event.flags & flag) != 0 || (flag == KeyEvent::shiftFlag && key->shifted);
            if (!wanted) continue;
            if (auto code = keycodeOf(*session, keysym)) modifiers.push_back(code->keycode);
        }
        bool posted = true;
        if (event.isDown) {
            for (xcb_keycode_t modifier : modifiers) posted = posted && fake(*session, XCB_KEY_PRESS, modifier);
            return posted && fake(*session, XCB_KEY_PRESS, key->keycode);
        }
        posted = fake(*session, XCB_KEY_RELEASE, key->keycode);
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
            posted = fake(*session, XCB_KEY_RELEASE, *modifier) && posted;
        return posted;
    }

    std::optional<Point> pointerLocation() override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        auto pointer = reply(xcb_query_pointer_reply(session->connection(),
                                                     xcb_query_pointer(session->connection(), session->root()), nullptr));
        if (!pointer) return std::nullopt;
        const Point origin = session->primaryOrigin();
        return Point{pointer->root_x - origin.x, pointer->root_y - origin.y};
    }

private:
    struct Key {
        xcb_keycode_t keycode = 0;
        bool shifted = false;
    };

    static constexpr std::pair<std::uint64_t, xcb_keysym_t> modifierKeys[] = {
        {KeyEvent::controlFlag, 0xffe3},  // Control_L
        {KeyEvent::optionFlag, 0xffe9},   // Alt_L
        {KeyEvent::shiftFlag, 0xffe1},    // Shift_L
        {KeyEvent::commandFlag, 0xffeb},  // Super_L
    };

    static bool hasXTest(const linux_backend::X11Session& session) {
        constexpr std::string_view name = "XTEST";
        auto xtest = reply(xcb_query_extension_reply(
            session.connection(), xcb_query_extension(session.connection(), static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        return xtest && xtest->present;
    }

    // The key of the text's first character in the server's current mapping, on its first or
    // shifted level; without a text, the key of the macOS code.
    static std::optional<Key> keyFor(const linux_backend::X11Session& session, const KeyEvent& event) {
        if (event.text) {
            const std::string& text = *event.text;
            if (text.empty()) return std::nullopt;
            char32_t character = 0;
            const auto lead = static_cast<unsigned char>(text[0]);
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (static_cast<int>(text.size()) < length) return std::nullopt;
            character = length == 1 ? lead : lead & (0x3F >> (length - 1));
            for (int index = 1; index < length; ++index) character = (character << 6) | (static_cast<unsigned char>(text[index]) & 0x3F);
            const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
            if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
            return keycodeOf(session, keysym);
        }
        const auto evdev = linux_backend::evdevKeyCode(event.keyCode);
        if (!evdev) return std::nullopt;
        return Key{static_cast<xcb_keycode_t>(*evdev + linux_backend::xkbKeyCodeOffset), false};
    }

    static std::optional<Key> keycodeOf(const linux_backend::X11Session& session, xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(session.connection());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto mapping = reply(xcb_get_keyboard_mapping_reply(
            session.connection(), xcb_get_keyboard_mapping(session.connection(), setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
        if (!mapping) return std::nullopt;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perKey = mapping->keysyms_per_keycode;
        for (int level = 0; level < std::min(perKey, 2); ++level)
            for (int index = 0; index < count; ++index)
                if (symbols[index * perKey + level] == keysym)
                    return Key{static_cast<xcb_keycode_t>(setup->min_keycode + index), level == 1};
        return std::nullopt;
    }

    static bool fake(const linux_backend::X11Session& session, std::uint8_t type, std::uint8_t detail,
                     std::int16_t x = 0, std::int16_t y = 0) {
        const xcb_window_t root = type == XCB_MOTION_NOTIFY ? session.root() : xcb_window_t{XCB_NONE};
        auto error = reply(xcb_request_check(
            session.connection(), xcb_test_fake_input_checked(session.connection(), type, detail, XCB_CURRENT_TIME, root, x, y, 0)));
        return !error;
    }

    static bool click(const linux_backend::X11Session& session, std::uint8_t button) {
        return fake(session, XCB_BUTTON_PRESS, button) && fake(session, XCB_BUTTON_RELEASE, button);
    }

    static bool clicks(const linux_backend::X11Session& session, int& pending, std::int32_t pixels,
                       std::uint8_t positive, std::uint8_t negative) {
        pending += pixels;
        for (; pending >= pixelsPerWheelClick; pending -= pixelsPerWheelClick)
            if (!click(session, positive)) return false;
        for (; pending <= -pixelsPerWheelClick; pending += pixelsPerWheelClick)
            if (!click(session, negative)) return false;
        return true;
    }

    linux_backend::X11Connection connection_;
    std::mutex mutex_;
    int vertical_ = 0;
    int horizontal_ = 0;
};

}  // namespace

std::shared_ptr<SyntheticInput> makeX11SyntheticInput() { return std::make_shared<X11SyntheticInput>(); }

}  // namespace platform
