#pragma once

#include <scoutlane/LayoutGeometry.h>

namespace scoutlane {

// One row of subviews at their ideal sizes: those that do not fit the bounds are put far out of
// sight at zero size and take no room.
struct FittingRowLayout {
    static constexpr double hiddenOrigin = -10000;

    double spacing = 0;

    // The width of the leading run that fits (sizing stops at the first misfit) by its height.
    LayoutSize sizeThatFits(std::optional<double> proposedWidth, const std::vector<LayoutSize>& subviews) const;
    // Tests every subview against the bounds, so a later narrower one may show after a hidden one.
    std::vector<LayoutPlacement> placeSubviews(const LayoutRect& bounds, const std::vector<LayoutSize>& subviews) const;

    friend bool operator==(const FittingRowLayout&, const FittingRowLayout&) = default;
};

}  // namespace scoutlane
