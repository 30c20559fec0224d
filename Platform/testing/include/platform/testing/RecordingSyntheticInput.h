#pragma once

#include <platform/SyntheticInput.h>

#include <functional>
#include <mutex>
#include <variant>
#include <vector>

namespace platform::testing {

// Records every posted event; the pointer follows posted mouse events.
class RecordingSyntheticInput final : public SyntheticInput {
public:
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
    using Event = std::variant<MouseEvent, Scroll>;

    // A key event for which this holds cannot be made.
    std::function<bool(const KeyEvent&)> refusesKeyEvent;

    explicit RecordingSyntheticInput(Point pointer = {}) : pointer_(pointer) {}

    bool postMouseEvent(MouseEventType type, Point location) override;
    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override;
    std::optional<Point> pointerLocation() override;
    bool canMakeKeyEvent(const KeyEvent& event) override;
    bool postKeyEvent(const KeyEvent& event) override;
    // Every key event posted, with every field.
    std::vector<KeyEvent> keyEvents() const;

    std::vector<Event> events() const;
    void clear();
    void setPointer(Point pointer);

private:
    mutable std::mutex mutex_;
    Point pointer_;
    std::vector<Event> events_;
    std::vector<KeyEvent> keyEvents_;
};

}  // namespace platform::testing
