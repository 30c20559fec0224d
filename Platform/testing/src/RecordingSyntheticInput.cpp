/*
 * Stands in for an input poster by appending what it is asked to post to a log that tests read
 * back as copies. Public calls take mutex_ and then go through record, which also notes the
 * posting thread. Key events can be refused, by code or by predicate, and then leave no trace in
 * the log. Mouse moves and warps also update the pointer position that pointerLocation reports,
 * while session starts and ends go into a list of their own.
 */
#include <platform/testing/RecordingSyntheticInput.h>

namespace platform::testing {

// Takes no lock itself, so the caller must hold mutex_. Both lists grow together: entry i of
// threads_ is the thread that posted entry i of events_.
void RecordingSyntheticInput::record(Event event) {
    events_.push_back(std::move(event));
    threads_.push_back(std::this_thread::get_id());
}

bool RecordingSyntheticInput::postMouseEvent(MouseEventType type, Point location) {
    std::lock_guard lock(mutex_);
    record(MouseEvent{type, location});
    pointer_ = location;
    return true;
}

bool RecordingSyntheticInput::postScroll(std::int32_t wheel1, std::int32_t wheel2) {
    std::lock_guard lock(mutex_);
    record(Scroll{wheel1, wheel2});
    return true;
}

bool RecordingSyntheticInput::postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) {
    std::lock_guard lock(mutex_);
    record(SystemDefined{subtype, data1, data2});
    return true;
}

// The set is asked first, so the predicate is not called for a code already in it. The predicate,
// when set, runs while the caller holds mutex_.
bool RecordingSyntheticInput::refuses(const KeyEvent& event) const {
    return unpostableKeyCodes_.contains(event.macKeyCode) || (refusesKeyEvent && refusesKeyEvent(event));
}

bool RecordingSyntheticInput::postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) {
    std::lock_guard lock(mutex_);
    KeyEvent event{macKeyCode, isDown, flags, details};
    // Has to come before the event is moved into the log.
    if (refuses(event)) return false;
    record(std::move(event));
    return true;
}

bool RecordingSyntheticInput::canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) {
    std::lock_guard lock(mutex_);
    // The same test as in postKeyEvent, but nothing is recorded, so asking does not show up in
    // events().
    return !refuses(KeyEvent{macKeyCode, isDown, flags, details});
}

bool RecordingSyntheticInput::postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) {
    std::lock_guard lock(mutex_);
    record(OtherMouseEvent{type, location, buttonNumber, flags});
    return true;
}

bool RecordingSyntheticInput::postModifierKeys(std::uint64_t flags, bool isDown) {
    std::lock_guard lock(mutex_);
    record(ModifierKeys{flags, isDown});
    return true;
}

bool RecordingSyntheticInput::hidePointer() {
    std::lock_guard lock(mutex_);
    record(PointerVisibility{false});
    return true;
}

bool RecordingSyntheticInput::showPointer() {
    std::lock_guard lock(mutex_);
    record(PointerVisibility{true});
    return true;
}

bool RecordingSyntheticInput::warpPointer(Point location) {
    std::lock_guard lock(mutex_);
    record(PointerWarp{location});
    pointer_ = location;
    return true;
}

std::vector<std::thread::id> RecordingSyntheticInput::postingThreads() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void RecordingSyntheticInput::refuseKeyCode(std::uint16_t macKeyCode) {
    std::lock_guard lock(mutex_);
    unpostableKeyCodes_.insert(macKeyCode);
}

std::optional<Point> RecordingSyntheticInput::pointerLocation() {
    std::lock_guard lock(mutex_);
    return pointer_;
}

void RecordingSyntheticInput::beginSession() {
    std::lock_guard lock(mutex_);
    // True marks a start and false an end, in call order: two nested sessions read true, true,
    // false, false.
    sessions_.push_back(true);
}

void RecordingSyntheticInput::endSession() {
    std::lock_guard lock(mutex_);
    sessions_.push_back(false);
}

std::vector<bool> RecordingSyntheticInput::sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

std::vector<RecordingSyntheticInput::Event> RecordingSyntheticInput::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Empties the event log and its threads together, which keeps their indexes matched. The pointer,
// the sessions and the refused key codes stay as they were.
void RecordingSyntheticInput::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    threads_.clear();
}

void RecordingSyntheticInput::setPointer(Point pointer) {
    std::lock_guard lock(mutex_);
    pointer_ = pointer;
}

}  // namespace platform::testing
