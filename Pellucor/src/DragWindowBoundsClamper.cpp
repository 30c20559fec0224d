#include <pellucor/DragWindowBoundsClamper.h>

#include <algorithm>
#include <cmath>

namespace pellucor {

namespace {

// One axis of a window's new origin; the lower limit first, so the upper one wins when they cross.
double clampedOriginAxis(double origin, double extent, double boundsMin, double boundsMax) {
    const double visible = DragWindowBoundsClamper::oversizedWindowVisibleExtent;
    const bool oversized = extent > boundsMax - boundsMin;
    const double lo = oversized ? boundsMin + visible - extent : boundsMin;
    const double hi = oversized ? boundsMax - visible : boundsMax - extent;
    return std::min(std::max(origin, lo), hi);
}

bool isUsable(const platform::Rect& bounds) {
    return std::isfinite(bounds.size.width) && std::isfinite(bounds.size.height) && bounds.size.width > 0 &&
           bounds.size.height > 0;
}

}  // namespace

DragWindowBoundsClamper::DragWindowBoundsClamper(std::shared_ptr<platform::Accessibility> accessibility,
                                                 std::shared_ptr<platform::Displays> displays)
    : accessibility_(std::move(accessibility)), displays_(std::move(displays)) {}

std::optional<platform::AccessibilityElement> DragWindowBoundsClamper::windowElement(platform::Point point) const {
    // The hit test takes single-precision coordinates.
    const platform::Point hit{static_cast<float>(point.x), static_cast<float>(point.y)};
    const auto element = accessibility_->elementAt(hit);
    if (!element) return std::nullopt;
    return windowAncestor(*element);
}

std::optional<platform::AccessibilityElement> DragWindowBoundsClamper::windowAncestor(
    platform::AccessibilityElement element) const {
    std::optional<platform::AccessibilityElement> current = element;
    for (int step = 0; step < maximumWindowSearchDepth && current; ++step) {
        if (accessibility_->role(*current) == platform::Accessibility::windowRole) return current;
        current = accessibility_->parent(*current);
    }
    return std::nullopt;
}

std::optional<platform::Rect> DragWindowBoundsClamper::frame(platform::AccessibilityElement element) const {
    const auto position = accessibility_->position(element);
    if (!position) return std::nullopt;
    const auto size = accessibility_->size(element);
    if (!size) return std::nullopt;
    return platform::Rect{*position, *size};
}

std::optional<platform::Rect> DragWindowBoundsClamper::screenUnion() const {
    std::optional<platform::Rect> bounds;
    for (const platform::Rect& display : displays_->frames()) bounds = bounds ? bounds->united(display) : display;
    return bounds;
}

platform::Point DragWindowBoundsClamper::clampQuartzPointToScreens(platform::Point point) const {
    const auto bounds = screenUnion();
    if (!bounds || !isUsable(*bounds)) return point;
    return {std::min(std::max(point.x, bounds->minX()), bounds->maxX() - 1),
            std::min(std::max(point.y, bounds->minY()), bounds->maxY() - 1)};
}

bool DragWindowBoundsClamper::clampWindowToScreens(platform::AccessibilityElement window) const {
    const auto windowFrame = frame(window);
    if (!windowFrame) return false;
    const auto bounds = screenUnion();
    if (!bounds || !isUsable(*bounds)) return false;
    const platform::Point origin{
        clampedOriginAxis(windowFrame->minX(), windowFrame->size.width, bounds->minX(), bounds->maxX()),
        clampedOriginAxis(windowFrame->minY(), windowFrame->size.height, bounds->minY(), bounds->maxY())};
    if (std::abs(origin.x - windowFrame->minX()) <= positionTolerance &&
        std::abs(origin.y - windowFrame->minY()) <= positionTolerance)
        return false;
    return accessibility_->setPosition(window, origin);
}

bool DragWindowBoundsClamper::isTitleBarRegion(platform::Point point) const {
    const auto window = windowElement(point);
    if (!window) return false;
    const auto windowFrame = frame(*window);
    if (!windowFrame || windowFrame->size.width <= 0 || windowFrame->size.height <= 0) return false;
    const double band =
        std::min(std::max(titleBarBandFraction * windowFrame->size.height, minimumTitleBarBand), maximumTitleBarBand);
    return platform::Rect{windowFrame->origin, {windowFrame->size.width, band}}.contains(point);
}

}  // namespace pellucor
