#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The mouse events the system synthesises, by their Quartz event numbers.
enum class MouseEventType : std::int32_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    mouseMoved = 5,
    leftMouseDragged = 6,
    otherMouseDown = 25,
    otherMouseUp = 26,
};

// Where a synthetic event's modifier state comes from and where it is posted. X has neither, so
// only a recorder tells them apart.
enum class EventSourceState { combinedSession, hidSystem };
enum class EventTapLocation { hid, session, annotatedSession };

// What a key event carries beyond its code, its direction and its flags.
struct KeyEventDetails {
    // The text the key types: the key that gives it in the current layout is posted instead of
    // the code's, with Shift held when its level needs it.
    std::optional<std::string> text;
    EventSourceState sourceState = EventSourceState::combinedSession;
    EventTapLocation location = EventTapLocation::hid;
    // The event source's user data (field 42), which tells this program's own posts apart from
    // the user's keys; the modifier keys held for the event carry it too.
    std::optional<std::uint32_t> tag;
    friend bool operator==(const KeyEventDetails&, const KeyEventDetails&) = default;
};

// Synthetic pointer input and the pointer's location, in global coordinates.
class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    // False when the event could not be made or posted.
    virtual bool postMouseEvent(MouseEventType type, Point location) = 0;
    // A scroll in pixels: wheel 1 vertical (positive up), wheel 2 horizontal (positive left).
    virtual bool postScroll(std::int32_t wheel1, std::int32_t wheel2) = 0;
    // Absent when it cannot be read.
    virtual std::optional<Point> pointerLocation() = 0;
    // A system-defined event (type 14) at the HID location. Subtype 8 is a media key: data1
    // holds the key type in bits 31-16 and the state in bits 15-8 (0x0A down, 0x0B up). False
    // when the event cannot be made, as for a key that no key of the keymap carries.
    virtual bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) = 0;

    // Key and other-button events carry the modifier flags of the system's numbering: shift
    // 0x20000, control 0x40000, option 0x80000, command 0x100000; other bits are ignored. The
    // flags' keys are held from before a down until after its up, except those the user already
    // holds.
    //
    // A macOS key code going down or up. False, and nothing posted, for a code (or a text)
    // without a key here, or without a display that takes synthetic input.
    virtual bool postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details = {}) = 0;
    // Whether that event can be made, without posting it.
    virtual bool canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details = {}) = 0;
    // Mouse button `buttonNumber` (2 the middle one, 3 and 4 back and forward, and so on) going down
    // (otherMouseDown) or up (otherMouseUp) at `location`.
    virtual bool postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) = 0;
    // The flags' modifier keys alone going down or up.
    virtual bool postModifierKeys(std::uint64_t flags, bool isDown) = 0;

    // The pointer hidden on every display, and shown again; the server shows it again when the
    // program ends, however it ends.
    virtual bool hidePointer() = 0;
    virtual bool showPointer() = 0;
    // Moves the pointer to `location` without a click.
    virtual bool warpPointer(Point location) = 0;

    // The remote has connected: a compositor session that this input holds while the remote is in
    // use opens now, so that the desktop's programs have its keyboard before the first key.
    virtual void beginSession() {}
    // The remote has gone: that session ends now; the next event opens another.
    virtual void endSession() {}
};

// XTest over XCB on the display of $DISPLAY. Media keys press the key that the keymap gives the
// key type's XF86 keysym.
std::shared_ptr<SyntheticInput> makeX11SyntheticInput();
// The compositor's remote-desktop session on the session bus, which reaches native Wayland
// programs as well as X11 ones; the keymap that texts are typed in is read from $DISPLAY.
// Media keys cannot be posted through it.
std::shared_ptr<SyntheticInput> makeWaylandSyntheticInput();
// Whether the desktop session is a Wayland one (XDG_SESSION_TYPE, WAYLAND_DISPLAY).
bool isWaylandSession();
// The backend of the running session: in a Wayland session mutter's remote-desktop one where it
// is offered, else the desktop portal's where that is offered, else XTest, which reaches
// XWayland's programs only (said once). The mutter backend is one per program while any caller
// holds it: its pointer location is where the program last put the pointer. The portal's session
// is one per program run and may ask the user before it starts; until then, and once the user
// refused or ended it (said once), input goes through XTest. Call it first on the Qt main thread.
std::shared_ptr<SyntheticInput> makeSyntheticInput();

}  // namespace platform
