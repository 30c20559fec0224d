#include <platform/SyntheticInput.h>

#include <platform/DesktopNotice.h>
#include <platform/ModifierKeyState.h>
#include <platform/Scheduler.h>

#include "linux/input/MacKeyCodes.h"
#include "linux/input/MediaKeys.h"
#include "linux/wayland/MutterRemoteDesktop.h"
#include "linux/wayland/PortalSyntheticInput.h"
#include "linux/wayland/RemoteDesktopSyntheticInput.h"
#include "linux/wayland/SyntheticInputBackend.h"
#include "linux/input/XkbKeyFinder.h"

#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>

namespace platform {

namespace {

constexpr int wheelClickPixels = 40;
constexpr std::int32_t leftButton = 0x110;  // BTN_LEFT
constexpr double homingDistance = 1e6;

struct HeldModifier {
    std::uint64_t flag;
    std::uint16_t macKeyCode;
};
// Control, option, shift and command as their left-hand keys.
constexpr HeldModifier heldModifiers[] = {{0x40000, 59}, {0x80000, 58}, {0x20000, 56}, {0x100000, 55}};

// The evdev button of a macOS other-button number: 2 the middle button, 3 and 4 back and
// forward (BTN_SIDE, BTN_EXTRA), then BTN_FORWARD and on.
std::optional<std::int32_t> evdevButton(std::int32_t buttonNumber) {
    if (buttonNumber == 2) return 0x112;
    if (buttonNumber >= 3 && buttonNumber <= 7) return 0x113 + (buttonNumber - 3);
    return std::nullopt;
}

std::size_t utf8SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The text's characters, or none when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string characters;
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        const std::size_t length = utf8SequenceLength(lead);
        if (index + length > text.size()) return std::nullopt;
        char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t next = 1; next < length; ++next) {
            const auto part = static_cast<unsigned char>(text[index + next]);
            if ((part & 0xC0) != 0x80) return std::nullopt;
            character = (character << 6) | (part & 0x3F);
        }
        characters.push_back(character);
        index += length;
    }
    return characters;
}

// Events through a remote-desktop session, so that native Wayland programs get them as well as
// X11 ones. Keys go by evdev code; a text goes by the key that types it in the current layout,
// and only a character the layout has at levels 1-3 is typed (mutter drops a keysym its keymap
// lacks and still answers success). The pointer is placed absolutely where the session can,
// else moved relatively; pointerLocation() is where this object put it.
class WaylandSyntheticInput final : public SyntheticInput {
public:
    explicit WaylandSyntheticInput(std::shared_ptr<linux_backend::RemoteDesktopSession> desktop) : desktop_(std::move(desktop)) {}

    bool postMouseEvent(MouseEventType type, Point location) override {
        std::lock_guard lock(mutex_);
        if (!moveTo(location)) return false;
        if (type == MouseEventType::leftMouseDown) return desktop_->button(leftButton, true);
        if (type == MouseEventType::leftMouseUp) return desktop_->button(leftButton, false);
        return true;
    }

    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override {
        std::lock_guard lock(mutex_);
        return steps(0, vertical_, -wheel1) && steps(1, horizontal_, -wheel2);
    }

    // Where this object last put the pointer; before its first move, the corner it is pushed into.
    std::optional<Point> pointerLocation() override {
        std::lock_guard lock(mutex_);
        if (!pointer_ && !moveTo(Point{0, 0})) return std::nullopt;
        return pointer_;
    }

    // A media key goes through the session's keyboard by its evdev code, so that the desktop's
    // own media-key handling gets it as from a keyboard of its own.
    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t) override {
        const auto event = linux_backend::mediaKeyEvent(subtype, data1);
        if (!event) return false;
        std::lock_guard lock(mutex_);
        return desktop_->keycode(event->key.evdevCode, event->isDown);
    }

    // A remote-desktop session cannot hide the compositor's pointer.
    bool hidePointer() override { return false; }
    bool showPointer() override { return false; }
    bool warpPointer(Point location) override {
        std::lock_guard lock(mutex_);
        return moveTo(location);
    }

    bool postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) override {
        std::lock_guard lock(mutex_);
        if (!isDown && details.text && details.text->empty()) {
            // The key-up of a down that carried a text: the keys that down pressed.
            const auto pressed = textKeysDown_.find(macKeyCode);
            if (pressed == textKeysDown_.end()) return false;
            const std::vector<linux_backend::KeyStroke> strokes = std::move(pressed->second);
            textKeysDown_.erase(pressed);
            bool posted = true;
            for (const auto& stroke : strokes) posted = release(stroke, flags) && posted;
            return posted;
        }
        const auto strokes = strokesFor(macKeyCode, details);
        if (!strokes || strokes->empty()) return false;
        if (details.text) {
            if (!isDown) {
                bool posted = true;
                for (const auto& stroke : *strokes) posted = release(stroke, flags) && posted;
                return posted;
            }
            // Every character but the last is typed whole; the last is held until its key-up.
            for (std::size_t index = 0; index + 1 < strokes->size(); ++index)
                if (!press((*strokes)[index], flags) || !release((*strokes)[index], flags)) return false;
            if (!press(strokes->back(), flags)) return false;
            textKeysDown_[macKeyCode] = {strokes->back()};
            return true;
        }
        return isDown ? press(strokes->front(), flags) : release(strokes->front(), flags);
    }

    bool canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t, const KeyEventDetails& details) override {
        if (!isDown && details.text && details.text->empty()) return true;
        const auto strokes = strokesFor(macKeyCode, details);
        return strokes && !strokes->empty();
    }

    bool postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) override {
        const auto button = evdevButton(buttonNumber);
        if (!button || (type != MouseEventType::otherMouseDown && type != MouseEventType::otherMouseUp)) return false;
        std::lock_guard lock(mutex_);
        if (type == MouseEventType::otherMouseDown) return holdModifiers(flags) && moveTo(location) && desktop_->button(*button, true);
        const bool released = moveTo(location) && desktop_->button(*button, false);
        return releaseModifiers(flags) && released;
    }

    bool postModifierKeys(std::uint64_t flags, bool isDown) override {
        std::lock_guard lock(mutex_);
        return isDown ? holdModifiers(flags) : releaseModifiers(flags);
    }

    void beginSession() override { desktop_->open(); }
    void endSession() override { desktop_->close(); }

private:
    // The keys of a key event: the code's key, or with a text the key of each character.
    std::optional<std::vector<linux_backend::KeyStroke>> strokesFor(std::uint16_t macKeyCode, const KeyEventDetails& details) {
        if (!details.text) {
            const auto code = linux_backend::evdevKeyCode(macKeyCode);
            if (!code) return std::nullopt;
            return std::vector<linux_backend::KeyStroke>{{*code, {}}};
        }
        const auto characters = decodeUtf8(*details.text);
        if (!characters) return std::nullopt;
        std::vector<linux_backend::KeyStroke> strokes;
        for (const char32_t character : *characters) {
            const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
            if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
            auto stroke = keys_.findKeyStroke(keysym);
            if (!stroke) return std::nullopt;
            strokes.push_back(std::move(*stroke));
        }
        return strokes;
    }

    bool press(const linux_backend::KeyStroke& stroke, std::uint64_t flags) {
        if (!holdModifiers(flags)) return false;
        for (const std::uint32_t modifier : stroke.modifierCodes)
            if (!desktop_->keycode(modifier, true)) return false;
        return desktop_->keycode(stroke.evdevCode, true);
    }

    bool release(const linux_backend::KeyStroke& stroke, std::uint64_t flags) {
        bool posted = desktop_->keycode(stroke.evdevCode, false);
        for (auto modifier = stroke.modifierCodes.rbegin(); modifier != stroke.modifierCodes.rend(); ++modifier)
            posted = desktop_->keycode(*modifier, false) && posted;
        return releaseModifiers(flags) && posted;
    }

    // Absolutely where the session can; else relatively from where this object last put the
    // pointer, pushed into the corner first in a new session.
    bool moveTo(Point location) {
        if (desktop_->motionAbsolute(location.x, location.y)) {
            pointer_ = location;
            pointerSession_ = desktop_->sessionNumber();
            return true;
        }
        if (!desktop_->isOpen()) return false;
        const std::uint64_t before = desktop_->sessionNumber();
        if (!pointer_ || pointerSession_ != before || !desktop_->isOpen()) {
            if (!desktop_->motionRelative(-homingDistance, -homingDistance)) return false;
            pointer_ = Point{0, 0};
            pointerSession_ = desktop_->sessionNumber();
        }
        const double dx = location.x - pointer_->x;
        const double dy = location.y - pointer_->y;
        if (dx == 0 && dy == 0) return true;
        if (!desktop_->motionRelative(dx, dy)) return false;
        pointer_ = location;
        return true;
    }

    bool steps(std::uint32_t axis, int& pending, std::int32_t pixels) {
        pending += pixels;
        const int clicks = pending / wheelClickPixels;
        pending -= clicks * wheelClickPixels;
        return clicks == 0 || desktop_->axisDiscrete(axis, clicks);
    }

    // Each modifier key counts the events that hold it, so two shortcuts held together do not
    // release each other's keys; a key the user already holds is left alone.
    bool holdModifiers(std::uint64_t flags) {
        bool posted = true;
        for (std::size_t index = 0; index < std::size(heldModifiers); ++index) {
            const HeldModifier& modifier = heldModifiers[index];
            if (!(flags & modifier.flag) || holds_[index]++ > 0) continue;
            pressedHere_[index] = !ModifierKeyState::current().isKeyDown(modifier.macKeyCode);
            if (pressedHere_[index]) posted = desktop_->keycode(*linux_backend::evdevKeyCode(modifier.macKeyCode), true) && posted;
        }
        return posted;
    }

    bool releaseModifiers(std::uint64_t flags) {
        bool posted = true;
        for (std::size_t index = std::size(heldModifiers); index-- > 0;) {
            const HeldModifier& modifier = heldModifiers[index];
            if (!(flags & modifier.flag) || holds_[index] == 0 || --holds_[index] > 0) continue;
            if (pressedHere_[index]) posted = desktop_->keycode(*linux_backend::evdevKeyCode(modifier.macKeyCode), false) && posted;
            pressedHere_[index] = false;
        }
        return posted;
    }

    const std::shared_ptr<linux_backend::RemoteDesktopSession> desktop_;
    linux_backend::XkbKeyFinder keys_;
    std::mutex mutex_;
    std::optional<Point> pointer_;
    std::uint64_t pointerSession_ = 0;
    int holds_[std::size(heldModifiers)] = {};
    bool pressedHere_[std::size(heldModifiers)] = {};
    int vertical_ = 0;
    int horizontal_ = 0;
    std::map<std::uint16_t, std::vector<linux_backend::KeyStroke>> textKeysDown_;
};

}  // namespace

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type && std::string_view(type) == "wayland") || (display && *display);
}

namespace linux_backend {

void announceWaylandDeliveryUnavailable() {
    static std::once_flag told;
    std::call_once(told, [] {
        showDesktopNotice("Delivery into Wayland programs is unavailable in this session; X11 programs still get the remote's input.");
    });
}

SyntheticInputBackend chooseSyntheticInputBackend() {
    if (!isWaylandSession()) return SyntheticInputBackend::xtest;
    if (MutterRemoteDesktop::isOffered()) return SyntheticInputBackend::mutter;
    if (PortalRemoteDesktop::isOffered()) return SyntheticInputBackend::portal;
    return SyntheticInputBackend::xtest;
}

std::shared_ptr<SyntheticInput> makeRemoteDesktopSyntheticInput(std::shared_ptr<RemoteDesktopSession> session) {
    return std::make_shared<WaylandSyntheticInput>(std::move(session));
}

}  // namespace linux_backend

std::shared_ptr<SyntheticInput> makeWaylandSyntheticInput() {
    return linux_backend::makeRemoteDesktopSyntheticInput(std::make_shared<linux_backend::MutterRemoteDesktop>(Scheduler::shared()));
}

std::shared_ptr<SyntheticInput> makeSyntheticInput() {
    switch (linux_backend::chooseSyntheticInputBackend()) {
    case linux_backend::SyntheticInputBackend::mutter: {
        // One session for the whole program, which alone knows where it put the pointer.
        static std::mutex sharing;
        static std::weak_ptr<SyntheticInput> shared;
        std::lock_guard lock(sharing);
        if (auto current = shared.lock()) return current;
        auto made = makeWaylandSyntheticInput();
        shared = made;
        return made;
    }
    case linux_backend::SyntheticInputBackend::portal:
        return linux_backend::sharedPortalInput().input;
    case linux_backend::SyntheticInputBackend::xtest:
        break;
    }
    if (isWaylandSession()) linux_backend::announceWaylandDeliveryUnavailable();
    return makeX11SyntheticInput();
}

}  // namespace platform
