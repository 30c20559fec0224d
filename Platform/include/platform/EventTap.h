#pragma once

#include <cstdint>
#include <functional>
#include <memory>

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

    virtual ~EventTap() = default;
    // A tap starts disabled; events reach the callback only while it is enabled.
    virtual void enable(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // A tap that can see its events only by taking them from every other client (the key grabs
    // of an active system-defined tap under X11) takes them only while this is true; it starts
    // false. Other taps see their events either way and ignore it.
    virtual void setIntercepting(bool intercepting) { (void)intercepting; }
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
EventTapFactory systemEventTapFactory();

}  // namespace platform
