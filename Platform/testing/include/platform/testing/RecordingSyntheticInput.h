/*
 * Stands in for the real input poster in tests: calls made through the SyntheticInput interface
 * end up as typed values in one list, which a test reads back and compares. Each kind of call has
 * its own small struct, and a variant over them keeps different kinds in a single order. Sessions
 * are kept in a list of their own, so their place among the events cannot be read from either
 * list.
 */
#pragma once

#include <platform/SyntheticInput.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <variant>
#include <vector>

namespace platform::testing {

// Records every posted event; the pointer follows posted mouse events.
class RecordingSyntheticInput final : public SyntheticInput {
public:
    // Variants are equal only when they hold the same alternative, so a MouseEvent never equals an
    // OtherMouseEvent, even with the same type and location.
    struct MouseEvent {
        MouseEventType type;
        Point location;
        friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
    };
    struct Scroll {
        std::int32_t wheel1;
        std::int32_t wheel2;
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    struct SystemDefined {
        std::int16_t subtype;
        std::int64_t data1;
        std::int64_t data2;
        friend bool operator==(const SystemDefined&, const SystemDefined&) = default;
    };
    struct KeyEvent {
        std::uint16_t macKeyCode;
        bool isDown;
        std::uint64_t flags;
        // May be left out when writing an expected event, but equality still compares it: {0,
        // true, 0} matches only an event with default details.
        KeyEventDetails details = {};
        friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
    };
    struct OtherMouseEvent {
        MouseEventType type;
        Point location;
        std::int32_t buttonNumber;
        std::uint64_t flags;
        friend bool operator==(const OtherMouseEvent&, const OtherMouseEvent&) = default;
    };
    // The flags come before isDown here, while KeyEvent has them after it; keep to this order in
    // brace lists.
    struct ModifierKeys {
        std::uint64_t flags;
        bool isDown;
        friend bool operator==(const ModifierKeys&, const ModifierKeys&) = default;
    };
    struct PointerVisibility {
        bool shown;
        friend bool operator==(const PointerVisibility&, const PointerVisibility&) = default;
    };
    struct PointerWarp {
        Point location;
        friend bool operator==(const PointerWarp&, const PointerWarp&) = default;
    };
    using Event = std::variant<MouseEvent, Scroll, SystemDefined, KeyEvent, OtherMouseEvent, ModifierKeys, PointerVisibility, PointerWarp>;

    explicit RecordingSyntheticInput(Point pointer = {}) : pointer_(pointer) {}

    bool postMouseEvent(MouseEventType type, Point location) override;
    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override;
    std::optional<Point> pointerLocation() override;
    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) override;
    // Key codes in `unpostableKeyCodes` are refused, as codes without a key here are, and so are
    // the events for which `refusesKeyEvent` holds.
    bool postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details = {}) override;
    bool canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details = {}) override;
    // Empty until a test assigns it, and calling an empty std::function throws, so test it first.
    // Assignment does not take mutex_, so set it before other threads post keys.
    std::function<bool(const KeyEvent&)> refusesKeyEvent;
    bool postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) override;
    bool postModifierKeys(std::uint64_t flags, bool isDown) override;
    bool hidePointer() override;
    bool showPointer() override;
    // The pointer moves to `location`.
    bool warpPointer(Point location) override;

    // Each beginSession() (true) and endSession() (false), in order.
    void beginSession() override;
    void endSession() override;
    // One complete session reads {true, false}.
    std::vector<bool> sessions() const;

    // Returned by value, so a list already fetched does not grow with later posts.
    std::vector<Event> events() const;
    // The thread that posted each event, in the order of events().
    std::vector<std::thread::id> postingThreads() const;
    void refuseKeyCode(std::uint16_t macKeyCode);
    void clear();
    void setPointer(Point pointer);

private:
    // Mutable so that const readers such as events() can lock it.
    mutable std::mutex mutex_;
    Point pointer_;
    std::vector<Event> events_;
    std::vector<bool> sessions_;
    // Runs parallel to events_: entry i belongs to events_[i], so both must grow and be emptied
    // together.
    std::vector<std::thread::id> threads_;
    std::set<std::uint16_t> unpostableKeyCodes_;

    void record(Event event);
    bool refuses(const KeyEvent& event) const;
};

}  // namespace platform::testing
