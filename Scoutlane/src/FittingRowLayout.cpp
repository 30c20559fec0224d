/*
 * Lays subviews side by side in a single row that never wraps, and hides those that would cross
 * the right edge. Measuring and placing walk the sizes in the same order with the same spacing.
 */
#include <scoutlane/FittingRowLayout.h>

#include <algorithm>

namespace scoutlane {

LayoutSize FittingRowLayout::sizeThatFits(std::optional<double> proposedWidth,
                                          const std::vector<LayoutSize>& subviews) const {
    const double available = proposedWidth.value_or(unboundedWidth);
    double x = 0;
    double height = 0;
    for (const auto& size : subviews) {
        if (x + size.width > available) break;
        x += size.width + spacing;
        height = std::max(height, size.height);
    }
    // Each subview adds a spacing after itself, so the last one is taken off again; with no
    // subviews that would be negative, hence the floor at 0.
    return {std::max(0.0, x - spacing), height};
}

std::vector<LayoutPlacement> FittingRowLayout::placeSubviews(const LayoutRect& bounds,
                                                             const std::vector<LayoutSize>& subviews) const {
    std::vector<LayoutPlacement> placements;
    double x = bounds.x;
    for (const auto& size : subviews) {
        if (x + size.width > bounds.maxX()) {
            // A hidden subview still gets an entry, because callers match placements to subviews
            // by index.
            placements.push_back({hiddenOrigin, hiddenOrigin, 0, 0});
            continue;
        }
        placements.push_back({x, bounds.y, size.width, size.height});
        x += size.width + spacing;
    }
    return placements;
}

}  // namespace scoutlane
