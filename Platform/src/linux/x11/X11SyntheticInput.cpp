#include <platform/SyntheticInput.h>

#include <platform/ModifierKeyState.h>

#include "linux/input/MacKeyCodes.h"
#include "linux/input/MediaKeys.h"
#include "linux/x11/TaggedKeyLedger.h"
#include "linux/x11/X11Connection.h"

#include <xcb/xfixes.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using linux_backend::reply;

constexpr int pixelsPerWheelClick = 40;

// The modifier flags as the left-hand keys that carry them: control Control_L, option Alt_L,
// shift Shift_L, command Super_L, by macOS key code.
struct ModifierKey {
    std::uint64_t flag;
    std::uint16_t macKeyCode;
};
constexpr ModifierKey modifierKeys[] = {{0x40000, 59}, {0x80000, 58}, {0x20000, 56}, {0x100000, 55}};

std::optional<std::uint8_t> xKeyCode(std::uint16_t macKeyCode) {
    const auto evdev = linux_backend::evdevKeyCode(macKeyCode);
    if (!evdev) return std::nullopt;
    return static_cast<std::uint8_t>(*evdev + linux_backend::xkbKeyCodeOffset);
}

// X numbers the buttons past the wheel's four from 8: macOS button 2 is X's middle button 2,
// and button n from 3 on is X button n + 5 (8 and 9 are back and forward).
std::optional<std::uint8_t> xButton(std::int32_t buttonNumber) {
    if (buttonNumber == 2) return 2;
    if (buttonNumber >= 3 && buttonNumber <= 250) return static_cast<std::uint8_t>(buttonNumber + 5);
    return std::nullopt;
}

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

    std::optional<Point> pointerLocation() override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        auto pointer = reply(xcb_query_pointer_reply(session->connection(),
                                                     xcb_query_pointer(session->connection(), session->root()), nullptr));
        if (!pointer) return std::nullopt;
        const Point origin = session->primaryOrigin();
        return Point{pointer->root_x - origin.x, pointer->root_y - origin.y};
    }

    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t) override {
        const auto event = linux_backend::mediaKeyEvent(subtype, data1);
        if (!event) return false;
        auto session = connection_.session();
        if (!session) return false;
        const auto keys = session->keycodes(event->key.keysym);
        if (keys.empty()) return false;
        return fake(*session, event->isDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keys.front());
    }

    bool postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) override {
        auto session = connection_.session();
        if (!session || !hasXTest(*session)) return false;
        std::lock_guard lock(mutex_);
        followSession(session);
        if (isInsertion(macKeyCode, flags, details)) return !isDown || insert(*session, *details.text);
        const bool byText = details.text && !details.text->empty();
        if (!isDown && details.text && details.text->empty()) {
            // The key-up of a key-down that carried a text: the key that the down pressed.
            const auto pressed = textKeysDown_.find(macKeyCode);
            if (pressed != textKeysDown_.end()) {
                const std::optional<Key> key = pressed->second;
                textKeysDown_.erase(pressed);
                if (!key) return true;  // the down typed its text through a spare key
                return release(*session, *key, flags, details.tag);
            }
        }
        const auto key = keyFor(*session, macKeyCode, details);
        if (!key && isDown && byText) {
            // A text the layout lacks is typed through a spare key.
            if (!insert(*session, *details.text)) return false;
            textKeysDown_[macKeyCode] = std::nullopt;
            return true;
        }
        if (!key) return false;
        if (!isDown) return release(*session, *key, flags, details.tag);
        if (byText) textKeysDown_[macKeyCode] = key;
        return holdModifiers(*session, flags | (key->shifted ? shiftFlag : 0), details.tag) && fakeKey(*session, true, key->keycode, details.tag);
    }

    bool canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) override {
        auto session = connection_.session();
        if (!session || !hasXTest(*session)) return false;
        if (!isDown && (isInsertion(macKeyCode, flags, details) || (details.text && details.text->empty()))) return true;
        std::lock_guard lock(mutex_);
        followSession(session);
        if (keyFor(*session, macKeyCode, details)) return true;
        return details.text && !details.text->empty() && nextSpareKey(*session).has_value();
    }

    bool postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) override {
        const auto button = xButton(buttonNumber);
        if (!button || (type != MouseEventType::otherMouseDown && type != MouseEventType::otherMouseUp)) return false;
        auto session = connection_.session();
        if (!session) return false;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int16_t>(std::lround(location.x + origin.x));
        const auto y = static_cast<std::int16_t>(std::lround(location.y + origin.y));
        std::lock_guard lock(mutex_);
        if (type == MouseEventType::otherMouseDown) {
            return holdModifiers(*session, flags) && fake(*session, XCB_MOTION_NOTIFY, 0, x, y) &&
                   fake(*session, XCB_BUTTON_PRESS, *button);
        }
        const bool released = fake(*session, XCB_MOTION_NOTIFY, 0, x, y) && fake(*session, XCB_BUTTON_RELEASE, *button);
        return releaseModifiers(*session, flags) && released;
    }

    bool postModifierKeys(std::uint64_t flags, bool isDown) override {
        auto session = connection_.session();
        if (!session) return false;
        std::lock_guard lock(mutex_);
        return isDown ? holdModifiers(*session, flags) : releaseModifiers(*session, flags);
    }

    bool hidePointer() override { return setPointerShown(false); }
    bool showPointer() override { return setPointerShown(true); }

    bool warpPointer(Point location) override {
        auto session = connection_.session();
        if (!session) return false;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int16_t>(std::lround(location.x + origin.x));
        const auto y = static_cast<std::int16_t>(std::lround(location.y + origin.y));
        std::lock_guard lock(mutex_);
        auto error = reply(xcb_request_check(session->connection(), xcb_warp_pointer_checked(session->connection(), XCB_NONE,
                                                                                             session->root(), 0, 0, 0, 0, x, y)));
        return !error;
    }

private:
    static constexpr std::uint64_t shiftFlag = 0x20000;
    static constexpr std::uint64_t modifierFlagMask = [] {
        std::uint64_t mask = 0;
        for (const ModifierKey& key : modifierKeys) mask |= key.flag;
        return mask;
    }();

    struct Key {
        std::uint8_t keycode = 0;
        bool shifted = false;
    };

    // Key code 0 without modifiers carrying a text at the annotated-session location is a Unicode
    // insertion; a shortcut posted there (Control-V, Control-A) is a key with its modifiers.
    static bool isInsertion(std::uint16_t macKeyCode, std::uint64_t flags, const KeyEventDetails& details) {
        return macKeyCode == 0 && (flags & modifierFlagMask) == 0 && details.location == EventTapLocation::annotatedSession &&
               details.text.has_value();
    }

    bool release(const linux_backend::X11Session& session, Key key, std::uint64_t flags, std::optional<std::uint32_t> tag) {
        const bool released = fakeKey(session, false, key.keycode, tag);
        return releaseModifiers(session, flags | (key.shifted ? shiftFlag : 0), tag) && released;
    }

    // Types each character of `text` by mapping a spare key (one without a symbol) to it and
    // pressing it. The spares take turns and keep their symbol until their next turn, so a client
    // that reads the map late still finds the character it was sent.
    bool insert(const linux_backend::X11Session& session, std::string_view text) {
        if (text.empty()) return false;
        for (std::size_t index = 0; index < text.size();) {
            const std::size_t length = utf8Length(static_cast<unsigned char>(text[index]));
            const auto character = firstCharacter(text.substr(index, length));
            index += length;
            if (!character) return false;
            const auto spare = nextSpareKey(session);
            if (!spare) return false;
            xkb_keysym_t keysym = xkb_utf32_to_keysym(*character);
            if (keysym == XKB_KEY_NoSymbol) keysym = 0x01000000 + *character;
            if (!mapSpareKey(session, *spare, keysym)) return false;
            if (!fake(session, XCB_KEY_PRESS, *spare) || !fake(session, XCB_KEY_RELEASE, *spare)) return false;
        }
        return true;
    }

    // The next spare key in turn; the spares are the keys without a symbol when first asked, less
    // any that a later keymap gave a symbol of its own.
    std::optional<std::uint8_t> nextSpareKey(const linux_backend::X11Session& session) {
        const xcb_get_keyboard_mapping_reply_t* mapping = keyboardMapping(session);
        if (!mapping) return std::nullopt;
        const auto symbolsOf = [&](std::uint8_t keycode) {
            const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
            const int perKey = mapping->keysyms_per_keycode;
            return std::vector<xcb_keysym_t>(symbols + (keycode - minKeycode(session)) * perKey,
                                             symbols + (keycode - minKeycode(session) + 1) * perKey);
        };
        const auto isFree = [&](std::uint8_t keycode) {
            const auto symbols = symbolsOf(keycode);
            const auto mine = spareSymbols_.find(keycode);
            return std::all_of(symbols.begin(), symbols.end(), [&](xcb_keysym_t symbol) {
                return symbol == XKB_KEY_NoSymbol || (mine != spareSymbols_.end() && symbol == mine->second);
            });
        };
        std::erase_if(spares_, [&](std::uint8_t keycode) { return !isFree(keycode); });
        if (spares_.empty()) {
            const xcb_setup_t* setup = xcb_get_setup(session.connection());
            for (int keycode = setup->max_keycode; keycode >= setup->min_keycode && spares_.size() < 8; --keycode)
                if (isFree(static_cast<std::uint8_t>(keycode))) spares_.push_back(static_cast<std::uint8_t>(keycode));
        }
        if (spares_.empty()) return std::nullopt;
        nextSpare_ = (nextSpare_ + 1) % spares_.size();
        return spares_[nextSpare_];
    }

    bool mapSpareKey(const linux_backend::X11Session& session, std::uint8_t keycode, xkb_keysym_t keysym) {
        const xcb_get_keyboard_mapping_reply_t* mapping = keyboardMapping(session);
        if (!mapping) return false;
        std::vector<xcb_keysym_t> symbols(mapping->keysyms_per_keycode, XKB_KEY_NoSymbol);
        symbols[0] = keysym;
        if (symbols.size() > 1) symbols[1] = keysym;
        auto error = reply(xcb_request_check(session.connection(),
                                             xcb_change_keyboard_mapping_checked(session.connection(), 1, keycode,
                                                                                  mapping->keysyms_per_keycode, symbols.data())));
        mapping_.reset();
        if (error) return false;
        spareSymbols_[keycode] = keysym;
        return true;
    }

    static std::uint8_t minKeycode(const linux_backend::X11Session& session) { return xcb_get_setup(session.connection())->min_keycode; }

    // The server's key mapping, asked for again only once the server has told of a change
    // (MappingNotify, which every client gets) or this object changed it.
    // Called with the lock held before the mapping is used: a new connection starts without one.
    void followSession(const std::shared_ptr<linux_backend::X11Session>& session) {
        if (mappingSession_.lock() == session) return;
        mapping_.reset();
        mappingSession_ = session;
    }

    const xcb_get_keyboard_mapping_reply_t* keyboardMapping(const linux_backend::X11Session& session) {
        xcb_connection_t* connection = session.connection();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) mapping_.reset();
            std::free(event);
        }
        if (!mapping_) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            const int count = setup->max_keycode - setup->min_keycode + 1;
            mapping_ = reply(xcb_get_keyboard_mapping_reply(
                connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
        }
        return mapping_.get();
    }

    static std::size_t utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

    // XCB asks the server once per connection and keeps the answer.
    static bool hasXTest(const linux_backend::X11Session& session) {
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(session.connection(), &xcb_test_id);
        return xtest && xtest->present;
    }

    // With a text, the key of its first character in the server's current mapping, on its first
    // or shifted level, so the paste's "v" is Control-V on any layout; else the code's key.
    std::optional<Key> keyFor(const linux_backend::X11Session& session, std::uint16_t macKeyCode, const KeyEventDetails& details) {
        if (!details.text) {
            const auto code = xKeyCode(macKeyCode);
            if (!code) return std::nullopt;
            return Key{*code, false};
        }
        const auto character = firstCharacter(*details.text);
        if (!character) return std::nullopt;
        const xkb_keysym_t keysym = xkb_utf32_to_keysym(*character);
        if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
        return keyOfKeysym(session, keysym);
    }

    static std::optional<char32_t> firstCharacter(std::string_view text) {
        if (text.empty()) return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[0]);
        const std::size_t length = utf8Length(lead);
        if (text.size() < length) return std::nullopt;
        char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t index = 1; index < length; ++index) character = (character << 6) | (static_cast<unsigned char>(text[index]) & 0x3F);
        return character;
    }

    std::optional<Key> keyOfKeysym(const linux_backend::X11Session& session, xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(session.connection());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const xcb_get_keyboard_mapping_reply_t* mapping = keyboardMapping(session);
        if (!mapping) return std::nullopt;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKey = mapping->keysyms_per_keycode;
        for (int level = 0; level < std::min(perKey, 2); ++level)
            for (int index = 0; index < count; ++index)
                if (symbols[index * perKey + level] == keysym) return Key{static_cast<std::uint8_t>(setup->min_keycode + index), level == 1};
        return std::nullopt;
    }

    static bool fake(const linux_backend::X11Session& session, std::uint8_t type, std::uint8_t detail,
                     std::int16_t x = 0, std::int16_t y = 0) {
        const xcb_window_t root = type == XCB_MOTION_NOTIFY ? session.root() : xcb_window_t{XCB_NONE};
        auto error = reply(xcb_request_check(
            session.connection(), xcb_test_fake_input_checked(session.connection(), type, detail, XCB_CURRENT_TIME, root, x, y, 0)));
        return !error;
    }

    // A tagged key is noted before it is sent, so the feed never sees it first.
    static bool fakeKey(const linux_backend::X11Session& session, bool pressed, std::uint8_t keycode, std::optional<std::uint32_t> tag) {
        if (tag) linux_backend::TaggedKeyLedger::shared().record(keycode, pressed, *tag);
        return fake(session, pressed ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode);
    }

    // XFixes counts hides per client, so the pointer is hidden at most once from here.
    bool setPointerShown(bool shown) {
        auto session = connection_.session();
        if (!session) return false;
        std::lock_guard lock(mutex_);
        xcb_connection_t* connection = session->connection();
        const bool hidden = hiddenOn_.lock() == session;
        if (hidden == !shown) return true;
        auto version = reply(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
        if (!version) return false;
        auto error = reply(xcb_request_check(connection, shown ? xcb_xfixes_show_cursor_checked(connection, session->root())
                                                               : xcb_xfixes_hide_cursor_checked(connection, session->root())));
        if (error) return false;
        hiddenOn_ = shown ? std::weak_ptr<linux_backend::X11Session>() : session;
        return true;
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

    // X events carry no modifier state of their own, so a flag is its key held down. Each key counts
    // the events that hold it, so two shortcuts held together do not release each other's keys;
    // a key the user already holds is left alone.
    bool holdModifiers(const linux_backend::X11Session& session, std::uint64_t flags, std::optional<std::uint32_t> tag = {}) {
        bool posted = true;
        for (std::size_t index = 0; index < std::size(modifierKeys); ++index) {
            const ModifierKey& modifier = modifierKeys[index];
            if (!(flags & modifier.flag) || holds_[index]++ > 0) continue;
            pressedHere_[index] = !ModifierKeyState::current().isKeyDown(modifier.macKeyCode);
            if (pressedHere_[index]) posted = fakeKey(session, true, *xKeyCode(modifier.macKeyCode), tag) && posted;
        }
        return posted;
    }

    bool releaseModifiers(const linux_backend::X11Session& session, std::uint64_t flags, std::optional<std::uint32_t> tag = {}) {
        bool posted = true;
        for (std::size_t index = std::size(modifierKeys); index-- > 0;) {
            const ModifierKey& modifier = modifierKeys[index];
            if (!(flags & modifier.flag) || holds_[index] == 0 || --holds_[index] > 0) continue;
            if (pressedHere_[index]) posted = fakeKey(session, false, *xKeyCode(modifier.macKeyCode), tag) && posted;
            pressedHere_[index] = false;
        }
        return posted;
    }

    linux_backend::X11Connection connection_;
    std::mutex mutex_;
    int holds_[std::size(modifierKeys)] = {};
    bool pressedHere_[std::size(modifierKeys)] = {};
    int vertical_ = 0;
    int horizontal_ = 0;
    std::map<std::uint16_t, std::optional<Key>> textKeysDown_;  // by macOS key code; none: typed through a spare
    std::vector<std::uint8_t> spares_;
    std::size_t nextSpare_ = 0;
    std::map<std::uint8_t, xcb_keysym_t> spareSymbols_;
    linux_backend::XcbReply<xcb_get_keyboard_mapping_reply_t> mapping_{nullptr, &std::free};
    std::weak_ptr<linux_backend::X11Session> mappingSession_;  // whose mapping mapping_ is
    std::weak_ptr<linux_backend::X11Session> hiddenOn_;  // while it hides the pointer; a new connection starts shown
};

}  // namespace

std::shared_ptr<SyntheticInput> makeX11SyntheticInput() { return std::make_shared<X11SyntheticInput>(); }

}  // namespace platform
