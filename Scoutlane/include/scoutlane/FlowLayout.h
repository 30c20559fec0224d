#pragma once

#include <scoutlane/LayoutGeometry.h>

namespace scoutlane {

// Subviews at their ideal sizes, left to right, wrapping onto new lines; the first subview of a
// line never wraps, so one wider than the width stands alone unsqueezed.
struct FlowLayout {
    double spacing = 0;

    // The proposed width (unbounded when none) by the height of the lines.
    LayoutSize sizeThatFits(std::optional<double> proposedWidth, const std::vector<LayoutSize>& subviews) const;
    std::vector<LayoutPlacement> placeSubviews(const LayoutRect& bounds, const std::vector<LayoutSize>& subviews) const;

    friend bool operator==(const FlowLayout&, const FlowLayout&) = default;
};

}  // namespace scoutlane
