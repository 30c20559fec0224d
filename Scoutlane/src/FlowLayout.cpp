/*
 * Flows subviews from left to right and starts a new line when the next one would cross the right
 * edge. Measuring and placing repeat the same wrapping rule, and a change to one must be made in
 * the other, or the measured height no longer fits the placed lines.
 */
#include <scoutlane/FlowLayout.h>

#include <algorithm>

namespace scoutlane {

LayoutSize FlowLayout::sizeThatFits(std::optional<double> proposedWidth, const std::vector<LayoutSize>& subviews) const {
    const double available = proposedWidth.value_or(unboundedWidth);
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    for (const auto& size : subviews) {
        // Width 100, spacing 10 and subviews of 60, 30 and 20: the second ends exactly at 100 and
        // stays, the third wraps. The x > 0 test keeps a subview wider than the line from leaving
        // an empty line above it.
        if (x + size.width > available && x > 0) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        x += size.width + spacing;
        rowHeight = std::max(rowHeight, size.height);
    }
    // The width is the one offered, not the one used.
    return {available, y + rowHeight};
}

std::vector<LayoutPlacement> FlowLayout::placeSubviews(const LayoutRect& bounds,
                                                       const std::vector<LayoutSize>& subviews) const {
    std::vector<LayoutPlacement> placements;
    double x = bounds.x;
    double y = bounds.y;
    double rowHeight = 0;
    for (const auto& size : subviews) {
        if (x + size.width > bounds.maxX() && x > bounds.x) {
            x = bounds.x;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        placements.push_back({x, y, size.width, size.height});
        x += size.width + spacing;
        rowHeight = std::max(rowHeight, size.height);
    }
    return placements;
}

}  // namespace scoutlane
