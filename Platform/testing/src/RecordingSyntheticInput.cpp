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

std::optional<Point> RecordingSyntheticInput::pointerLocation() {
    std::lock_guard lock(mutex_);
    return pointer_;
}

bool RecordingSyntheticInput::canMakeKeyEvent(const KeyEvent& event) {
    std::lock_guard lock(mutex_);
    return !refusesKeyEvent || !refusesKeyEvent(event);
}

bool RecordingSyntheticInput::postKeyEvent(const KeyEvent& event) {
    std::lock_guard lock(mutex_);
    if (refusesKeyEvent && refusesKeyEvent(event)) return false;
    keyEvents_.push_back(event);
    return true;
}

std::vector<KeyEvent> RecordingSyntheticInput::keyEvents() const {
    std::lock_guard lock(mutex_);
    return keyEvents_;
}

std::vector<RecordingSyntheticInput::Event> RecordingSyntheticInput::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingSyntheticInput::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    keyEvents_.clear();
}

void RecordingSyntheticInput::setPointer(Point pointer) {
    std::lock_guard lock(mutex_);
    pointer_ = pointer;
}

}  // namespace platform::testing
