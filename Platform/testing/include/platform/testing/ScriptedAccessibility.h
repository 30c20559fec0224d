#pragma once

#include <platform/Accessibility.h>

#include <map>
#include <mutex>
#include <vector>

namespace platform::testing {

// A scripted element tree. The element at a point is the last added element whose frame holds
// it (children are added after their parents); positions that are set are recorded.
class ScriptedAccessibility final : public Accessibility {
public:
    struct Element {
        std::optional<std::string> role;
        std::optional<AccessibilityElement> parent;
        std::optional<Rect> frame;  // absent: position and size cannot be read
        bool settable = true;
    };
    struct PositionWrite {
        AccessibilityElement element;
        Point position;
        friend bool operator==(const PositionWrite&, const PositionWrite&) = default;
    };

    bool trusted = true;

    AccessibilityElement add(Element element);
    // A window of `frame` and a content element filling it.
    AccessibilityElement addWindow(Rect frame);
    std::optional<Rect> frame(AccessibilityElement element) const;
    std::vector<PositionWrite> writes() const;
    // What mainWindow() and focusedWindow() answer for `pid`; none until set.
    void setMainWindow(std::int32_t pid, std::optional<AccessibilityElement> window);
    void setFocusedWindow(std::int32_t pid, std::optional<AccessibilityElement> window);

    bool isProcessTrusted() override { return trusted; }
    std::optional<AccessibilityElement> elementAt(Point point) override;
    std::optional<std::string> role(AccessibilityElement element) override;
    std::optional<AccessibilityElement> parent(AccessibilityElement element) override;
    std::optional<Point> position(AccessibilityElement element) override;
    std::optional<Size> size(AccessibilityElement element) override;
    bool setPosition(AccessibilityElement element, Point position) override;
    std::optional<AccessibilityElement> mainWindow(std::int32_t pid) override;
    std::optional<AccessibilityElement> focusedWindow(std::int32_t pid) override;

private:
    mutable std::mutex mutex_;
    std::vector<Element> elements_;  // element id = index + 1
    std::vector<PositionWrite> writes_;
    std::map<std::int32_t, AccessibilityElement> mainWindows_;
    std::map<std::int32_t, AccessibilityElement> focusedWindows_;
};

}  // namespace platform::testing
