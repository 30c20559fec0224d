/*
 * Computes where an overlay panel goes on a screen and moves its window there. The position name
 * picks the vertical rule, while the horizontal place is centred and then clamped inside the
 * visible area. Y grows upwards here, so minY is the bottom edge.
 */
#include <mireluneoverlays/OverlayPanelPositioning.h>

#include <platform/ui/Animation.h>
#include <platform/ui/WindowPort.h>

#include <algorithm>

namespace mireluneoverlays::OverlayPanelPositioning {

namespace {

// Keeps value between lowest + margin and the far end less margin and length. With lowest 0,
// extent 100, margin 10 and length 30 the range is 10 to 60. A length of 95 would put the upper
// limit at -5, so it is raised to 10 and the panel overruns the far side.
double clampedWithin(double value, double lowest, double extent, double margin, double length) {
    const double low = lowest + margin;
    return std::min(std::max(value, low), std::max(lowest + extent - margin - length, low));
}

double clampedX(const platform::Rect& visible, double x, double width) {
    return clampedWithin(x, visible.minX(), visible.size.width, horizontalSafeMargin, width);
}

}  // namespace

platform::Point origin(const platform::ui::Screen& on, platform::Size size, std::string_view position, double topOffset,
                       double bottomOffset) {
    const platform::Rect& visible = on.visibleFrame;
    double y = 0;
    if (position == "bottom" || position == "siri") {
        y = visible.minY() + bottomOffset;
    } else if (position == "dynamicIsland") {
        // Measured from the full frame, not the visible one, so the panel touches the screen's top
        // edge and topOffset is ignored.
        y = on.frame.maxY() - size.height;
    } else {
        y = visible.maxY() - size.height - topOffset;
    }
    const double midX = visible.minX() + visible.size.width / 2;
    return {clampedX(visible, midX - size.width / 2, size.width), y};
}

platform::Point clampedOrigin(const platform::ui::Screen& on, platform::Size size, platform::Point preferredOrigin,
                              bool clampVertically) {
    const platform::Rect& visible = on.visibleFrame;
    const double y = clampVertically
                         ? clampedWithin(preferredOrigin.y, visible.minY(), visible.size.height, verticalSafeMargin, size.height)
                         : preferredOrigin.y;
    return {clampedX(visible, preferredOrigin.x, size.width), y};
}

void position(platform::ui::WindowPort& window, const platform::ui::Screen& on, platform::Size size, std::string_view position,
              double topOffset, double bottomOffset, bool animated) {
    const platform::Rect frame{origin(on, size, position, topOffset, bottomOffset), size};
    if (animated) {
        window.animateFrame(frame, platform::ui::Animation::easeInOut(0.28));
    } else {
        window.setFrame(frame);
    }
}

}  // namespace mireluneoverlays::OverlayPanelPositioning
