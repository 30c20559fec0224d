/*
 * Plays an accessibility tree from memory: a test adds elements and scripts answers, and the code
 * under test queries and changes them through the same object. Elements live in one list, and an
 * element's id is its place there counted from 1. Geometry comes from the elements themselves,
 * whereas named attributes come from separate maps keyed by id and attribute, so neither affects
 * the other. Position writes, attribute reads and writes, and timeouts are logged for the test to
 * inspect. Each public call works under mutex_.
 */
#include <platform/testing/ScriptedAccessibility.h>

namespace platform::testing {

AccessibilityElement ScriptedAccessibility::add(Element element) {
    std::lock_guard lock(mutex_);
    elements_.push_back(std::move(element));
    // Read after the push, so the first element gets id 1 and lookups subtract 1. Nothing here
    // removes elements, so an id stays valid.
    return {elements_.size()};
}

// The group covers the whole window and is added after it, so a hit test finds the group and has
// to climb through parent to reach the window. The mutex is not taken here because add takes it on
// each call.
AccessibilityElement ScriptedAccessibility::addWindow(Rect frame) {
    const AccessibilityElement window = add({windowRole, std::nullopt, frame});
    add({"AXGroup", window, frame});
    return window;
}

std::optional<Rect> ScriptedAccessibility::frame(AccessibilityElement element) const {
    std::lock_guard lock(mutex_);
    // An id that add never gave out, 0 included, makes at() throw std::out_of_range.
    return elements_.at(element.id - 1).frame;
}

std::vector<ScriptedAccessibility::PositionWrite> ScriptedAccessibility::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<AccessibilityElement> ScriptedAccessibility::elementAt(Point point) {
    std::lock_guard lock(mutex_);
    // Searches from the newest element to the oldest, so later ones lie on top. After a single
    // addWindow the window is 1 and its group 2, and a point inside both yields 2. Elements
    // without a frame are never hit.
    for (std::size_t index = elements_.size(); index > 0; --index) {
        const auto& frame = elements_[index - 1].frame;
        if (frame && frame->contains(point)) return AccessibilityElement{index};
    }
    return std::nullopt;
}

std::optional<std::string> ScriptedAccessibility::role(AccessibilityElement element) {
    std::lock_guard lock(mutex_);
    return elements_.at(element.id - 1).role;
}

std::optional<AccessibilityElement> ScriptedAccessibility::parent(AccessibilityElement element) {
    std::lock_guard lock(mutex_);
    return elements_.at(element.id - 1).parent;
}

std::optional<Point> ScriptedAccessibility::position(AccessibilityElement element) {
    std::lock_guard lock(mutex_);
    const auto& frame = elements_.at(element.id - 1).frame;
    if (!frame) return std::nullopt;
    return frame->origin;
}

std::optional<Size> ScriptedAccessibility::size(AccessibilityElement element) {
    std::lock_guard lock(mutex_);
    const auto& frame = elements_.at(element.id - 1).frame;
    if (!frame) return std::nullopt;
    return frame->size;
}

bool ScriptedAccessibility::setPosition(AccessibilityElement element, Point position) {
    std::lock_guard lock(mutex_);
    auto& scripted = elements_.at(element.id - 1);
    // A refused write changes nothing and is not logged, so writes() holds successful moves only.
    if (!scripted.settable || !scripted.frame) return false;
    // Only this element moves. Its size stays, and so do its children's frames: a window from
    // addWindow leaves its group at the old place, where elementAt still finds it.
    scripted.frame->origin = position;
    writes_.push_back({element, position});
    return true;
}

namespace {

// Shared by the main window, focused window and application maps. No value erases the entry, which
// makes later lookups for that pid answer nullopt again. The caller holds mutex_.
void scriptWindow(std::map<std::int32_t, AccessibilityElement>& windows, std::int32_t pid, std::optional<AccessibilityElement> window) {
    if (window)
        windows[pid] = *window;
    else
        windows.erase(pid);
}

std::optional<AccessibilityElement> scriptedWindow(const std::map<std::int32_t, AccessibilityElement>& windows, std::int32_t pid) {
    const auto found = windows.find(pid);
    if (found == windows.end()) return std::nullopt;
    return found->second;
}

}  // namespace

void ScriptedAccessibility::setMainWindow(std::int32_t pid, std::optional<AccessibilityElement> window) {
    std::lock_guard lock(mutex_);
    scriptWindow(mainWindows_, pid, window);
}

void ScriptedAccessibility::setFocusedWindow(std::int32_t pid, std::optional<AccessibilityElement> window) {
    std::lock_guard lock(mutex_);
    scriptWindow(focusedWindows_, pid, window);
}

std::optional<AccessibilityElement> ScriptedAccessibility::mainWindow(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    return scriptedWindow(mainWindows_, pid);
}

std::optional<AccessibilityElement> ScriptedAccessibility::focusedWindow(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    return scriptedWindow(focusedWindows_, pid);
}

void ScriptedAccessibility::setApplicationElement(std::int32_t pid, std::optional<AccessibilityElement> element) {
    std::lock_guard lock(mutex_);
    scriptWindow(applications_, pid, std::move(element));
}

void ScriptedAccessibility::setSystemWideElement(std::optional<AccessibilityElement> element) {
    std::lock_guard lock(mutex_);
    systemWide_ = std::move(element);
}

void ScriptedAccessibility::setAnswer(const AccessibilityElement& element, const std::string& attribute, AccessibilityValue value) {
    std::lock_guard lock(mutex_);
    // A later answer for the same element and attribute replaces the earlier one.
    answers_[{element.id, attribute}] = std::move(value);
}

// Lasts for the object's lifetime, as nothing takes an id out of the set again. It affects
// attributeValue alone; role, position and the other queries still answer.
void ScriptedAccessibility::setUnresponsive(const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    unresponsive_.insert(element.id);
}

void ScriptedAccessibility::setWritable(const AccessibilityElement& element, const std::string& attribute, bool writable) {
    std::lock_guard lock(mutex_);
    writable_[{element.id, attribute}] = writable;
}

std::vector<ScriptedAccessibility::AttributeWrite> ScriptedAccessibility::attributeWrites() const {
    std::lock_guard lock(mutex_);
    return attributeWrites_;
}

std::vector<ScriptedAccessibility::TimeoutSetting> ScriptedAccessibility::timeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

std::vector<std::pair<AccessibilityElement, std::string>> ScriptedAccessibility::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

std::optional<AccessibilityElement> ScriptedAccessibility::applicationElement(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    return scriptedWindow(applications_, pid);
}

std::optional<AccessibilityElement> ScriptedAccessibility::systemWideElement() {
    std::lock_guard lock(mutex_);
    return systemWide_;
}

void ScriptedAccessibility::setMessagingTimeout(const AccessibilityElement& element, double seconds) {
    std::lock_guard lock(mutex_);
    // The timeout is only noted; it does not change how any read behaves.
    timeouts_.push_back({element, seconds});
}

AccessibilityValue ScriptedAccessibility::attributeValue(const AccessibilityElement& element, const std::string& attribute) {
    std::lock_guard lock(mutex_);
    // Logged before the answer is looked up, so reads() also lists attempts on unresponsive
    // elements and on attributes without an answer.
    reads_.emplace_back(element, attribute);
    // Checked ahead of the answers, so a scripted value stays hidden. The caller gets the same
    // empty value as for an attribute that was never scripted.
    if (unresponsive_.contains(element.id)) return {};
    const auto found = answers_.find({element.id, attribute});
    if (found == answers_.end()) return {};
    return found->second;
}

bool ScriptedAccessibility::setAttributeValue(const AccessibilityElement& element, const std::string& attribute,
                                              const std::string& value) {
    std::lock_guard lock(mutex_);
    const auto found = writable_.find({element.id, attribute});
    // Attributes are read-only until setWritable allows them, even those that have an answer. A
    // refused write is not logged.
    if (found == writable_.end() || !found->second) return false;
    attributeWrites_.push_back({element, attribute, value});
    // Makes the write visible to the next attributeValue, replacing any scripted answer.
    answers_[{element.id, attribute}] = value;
    return true;
}

}  // namespace platform::testing
