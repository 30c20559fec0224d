#pragma once

#include <limits>
#include <optional>
#include <vector>

namespace scoutlane {

inline constexpr double unboundedWidth = std::numeric_limits<double>::infinity();

struct LayoutSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// Where one subview goes: its top-leading corner and the size it is proposed.
using LayoutPlacement = LayoutRect;

}  // namespace scoutlane
