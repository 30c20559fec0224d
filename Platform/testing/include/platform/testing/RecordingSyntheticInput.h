#pragma once

#include <platform/SyntheticInput.h>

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
    struct SystemDefined {
        std::int16_t subtype;
        std::int64_t data1;
        std::int64_t data2;
        friend bool operator==(const SystemDefined&, const SystemDefined&) = default;
    };
    using Event = std::variant<MouseEvent, Scroll, SystemDefined>;

    explicit RecordingSyntheticInput(Point pointer = {}) : pointer_(pointer) {}

    bool postMouseEvent(MouseEventType type, Point location) override;
    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override;
    std::optional<Point> pointerLocation() override;
    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) override;

    std::vector<Event> events() const;
    void clear();
    void setPointer(Point pointer);

private:
    mutable std::mutex mutex_;
    Point pointer_;
    std::vector<Event> events_;
};

}  // namespace platform::testing
