#include <platform/testing/ScriptedAccessibility.h>

namespace platform::testing {

AccessibilityElement ScriptedAccessibility::add(Element element) {
    std::lock_guard lock(mutex_);
    elements_.push_back(std::move(element));
    return {elements_.size()};
}

AccessibilityElement ScriptedAccessibility::addWindow(Rect frame) {
    const AccessibilityElement window = add({windowRole, std::nullopt, frame});
    add({"AXGroup", window, frame});
    return window;
}

std::optional<Rect> ScriptedAccessibility::frame(AccessibilityElement element) const {
    std::lock_guard lock(mutex_);
    return elements_.at(element.id - 1).frame;
}

std::vector<ScriptedAccessibility::PositionWrite> ScriptedAccessibility::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<AccessibilityElement> ScriptedAccessibility::elementAt(Point point) {
    std::lock_guard lock(mutex_);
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
    if (!scripted.settable || !scripted.frame) return false;
    scripted.frame->origin = position;
    writes_.push_back({element, position});
    return true;
}

namespace {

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

}  // namespace platform::testing
