#pragma once

#include <platform/Accessibility.h>
#include <platform/Displays.h>
#include <platform/Geometry.h>

#include <memory>
#include <optional>

namespace pellucor {

// Keeps the pointer and a dragged window on the displays. Holds no state of its own: every
// call reads the windows and the display list afresh, on the caller's thread.
class DragWindowBoundsClamper {
public:
    static constexpr int maximumWindowSearchDepth = 12;  // the hit element and 11 ancestors
    static constexpr double oversizedWindowVisibleExtent = 48;
    static constexpr double titleBarBandFraction = 0.12;
    static constexpr double minimumTitleBarBand = 22;
    static constexpr double maximumTitleBarBand = 40;
    static constexpr double positionTolerance = 0.5;

    DragWindowBoundsClamper(std::shared_ptr<platform::Accessibility> accessibility,
                            std::shared_ptr<platform::Displays> displays);

    // The top-level window under the point.
    std::optional<platform::AccessibilityElement> windowElement(platform::Point point) const;
    // Whether the point lies in the title-bar band of the window under it.
    bool isTitleBarRegion(platform::Point point) const;
    // The point moved into the display union, at most 1 inside its right and bottom edges.
    platform::Point clampQuartzPointToScreens(platform::Point point) const;
    // Moves the window back into the display union; true only when a new position was written.
    bool clampWindowToScreens(platform::AccessibilityElement window) const;

private:
    std::optional<platform::AccessibilityElement> windowAncestor(platform::AccessibilityElement element) const;
    std::optional<platform::Rect> frame(platform::AccessibilityElement element) const;
    std::optional<platform::Rect> screenUnion() const;

    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<platform::Displays> displays_;
};

}  // namespace pellucor
