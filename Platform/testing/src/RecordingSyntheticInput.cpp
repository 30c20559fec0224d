#include <platform/testing/RecordingSyntheticInput.h>

namespace platform::testing {

bool RecordingSyntheticInput::postMouseEvent(MouseEventType type, Point location) {
    std::lock_guard lock(mutex_);
    events_.push_back(MouseEvent{type, location});
    pointer_ = location;
    return true;
}

bool RecordingSyntheticInput::postScroll(std::int32_t wheel1, std::int32_t wheel2) {
    std::lock_guard lock(mutex_);
    events_.push_back(Scroll{wheel1, wheel2});
    return true;
}

bool RecordingSyntheticInput::postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) {
    std::lock_guard lock(mutex_);
    events_.push_back(SystemDefined{subtype, data1, data2});
    return true;
}

std::optional<Point> RecordingSyntheticInput::pointerLocation() {
    std::lock_guard lock(mutex_);
    return pointer_;
}

std::vector<RecordingSyntheticInput::Event> RecordingSyntheticInput::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingSyntheticInput::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

void RecordingSyntheticInput::setPointer(Point pointer) {
    std::lock_guard lock(mutex_);
    pointer_ = pointer;
}

}  // namespace platform::testing
