/*
 * Finds the frame of a process's window through the accessibility interface, asking for the
 * focused window only when the process reports no main window.
 */
#include <mireluneoverlays/AccessibilityWindowTracker.h>

namespace mireluneoverlays::AccessibilityWindowTracker {

namespace {

std::optional<platform::Rect> frameFromAXElement(platform::Accessibility& accessibility, platform::AccessibilityElement element) {
    const auto position = accessibility.position(element);
    const auto size = accessibility.size(element);
    if (!position || !size) return std::nullopt;
    return platform::Rect{*position, *size};
}

}  // namespace

std::optional<platform::Rect> windowFrame(platform::Accessibility& accessibility, std::int32_t pid) {
    // A main window whose position or size cannot be read ends the search with nullopt; the
    // focused window is not tried in that case.
    if (const auto main = accessibility.mainWindow(pid)) return frameFromAXElement(accessibility, *main);
    const auto focused = accessibility.focusedWindow(pid);
    if (!focused) return std::nullopt;
    return frameFromAXElement(accessibility, *focused);
}

}  // namespace mireluneoverlays::AccessibilityWindowTracker
