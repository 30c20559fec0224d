#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One event as a system-wide tap sees it, in the numbers stored shortcuts use: macOS event types,
// key codes, button numbers and modifier flags (with the device side bits).
struct TapEvent {
    // Event types; the two disable notices arrive as types of their own, with nothing else set.
    static constexpr std::uint32_t keyDown = 10;
    static constexpr std::uint32_t keyUp = 11;
    static constexpr std::uint32_t flagsChanged = 12;
    static constexpr std::uint32_t systemDefined = 14;
    static constexpr std::uint32_t otherMouseDown = 25;
    static constexpr std::uint32_t otherMouseUp = 26;
    static constexpr std::uint32_t tapDisabledByTimeout = 0xFFFFFFFE;
    static constexpr std::uint32_t tapDisabledByUserInput = 0xFFFFFFFF;

    std::uint32_t type = 0;
    std::uint16_t keyCode = 0;
    std::int64_t buttonNumber = 0;
    std::uint64_t flags = 0;
    bool isAutoRepeat = false;
    // Of system-defined events (media keys and the like).
    std::int16_t subtype = 0;
    std::int64_t data1 = 0;
    std::int64_t data2 = 0;
    // Of key events: the poster's user data (field 42), 0 for the user's own keys.
    std::int64_t eventSourceUserData = 0;

    friend bool operator==(const TapEvent&, const TapEvent&) = default;
};

// A system-wide event tap. Its callback runs on the main thread; an active tap's answer decides
// whether the event goes on, a listen-only tap's answer is ignored.
class EventTap {
public:
    enum class Location { hid, session };
    enum class Placement { headInsert, tailAppend };
    enum class Mode { active, listenOnly };
    enum class Verdict { pass, drop };
    using Callback = std::function<Verdict(const TapEvent&)>;

    struct Request {
        Location location = Location::session;
        Placement placement = Placement::tailAppend;
        Mode mode = Mode::listenOnly;
        std::uint64_t eventMask = 0;
        friend bool operator==(const Request&, const Request&) = default;
    };

    static constexpr std::uint64_t maskBit(std::uint32_t type) { return std::uint64_t{1} << type; }
    // What an active key tap asks for: key downs and ups, modifier changes, other buttons.
    static constexpr std::uint64_t keyTapMask = std::uint64_t{1} << TapEvent::keyDown | std::uint64_t{1} << TapEvent::keyUp |
                                                std::uint64_t{1} << TapEvent::flagsChanged |
                                                std::uint64_t{1} << TapEvent::otherMouseDown |
                                                std::uint64_t{1} << TapEvent::otherMouseUp;

    // A press an active key tap may take away from every other program: a key (its macOS code)
    // or an other mouse button (its macOS number), under exactly `modifiers` (shift, control,
    // option and command flags; the lock keys never count), or under any modifiers.
    struct DroppablePress {
        enum class Kind { key, button };
        Kind kind = Kind::key;
        std::int64_t code = 0;
        std::uint64_t modifiers = 0;
        bool anyModifiers = false;
        friend bool operator==(const DroppablePress&, const DroppablePress&) = default;
    };

    virtual ~EventTap() = default;
    // A tap starts disabled; events reach the callback only while it is enabled.
    virtual void enable(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // A tap that can see its events only by taking them from every other client (the key grabs
    // of an active system-defined tap under X11) takes them only while this is true; it starts
    // false. Other taps see their events either way and ignore it.
    virtual void setIntercepting(bool intercepting) { (void)intercepting; }
    // The presses an active key tap may drop, in force when this returns; a drop answered for any
    // other event has no effect, and the event goes on. None at first; other taps ignore it.
    virtual void setDroppablePresses(std::vector<DroppablePress> presses) { (void)presses; }
};

// Makes a tap, or null when none can be made.
using EventTapFactory = std::function<std::unique_ptr<EventTap>(const EventTap::Request& request, EventTap::Callback callback)>;

// XInput 2 raw events of the display of $DISPLAY, on a connection of the tap's own. A key that
// this process posted with a tag carries it as eventSourceUserData. Listen-only:
// X has no way to hold such an event back, so other active requests are refused. Needs XInput
// 2.1. An active request at the HID location for system-defined events only is served by
// passive grabs on the root of the keys that carry the volume and mute keysyms, under every
// combination of the lock modifiers, held while the tap intercepts; a grabbed press or release
// reaches the callback as a media key (subtype 8), and the verdict replays it to the focused
// client or consumes it. A key another client holds stays with that client.
// An active request for key events (a mask within keyTapMask) holds its droppable presses as
// synchronous passive grabs, on a connection and a thread of its own, and judges them on the main
// thread: a drop keeps the press and its release from every other client, a pass replays it. A
// verdict missing after 0.5 s passes the press. Every other event comes from the raw events and
// goes on; modifier keys are never taken. A grab another client holds is printed once.
EventTapFactory systemEventTapFactory();

}  // namespace platform
