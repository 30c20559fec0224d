#pragma once

#include <platform/Geometry.h>

#include <vector>

namespace mireluneoverlays {

// A stop of a reveal mask: where along it, and how much of the content shows there.
struct MaskStop {
    double location = 0;
    double opacity = 1;
    friend bool operator==(const MaskStop&, const MaskStop&) = default;
};

// The mask over the content of a growing surface: soft bands at the edges still growing.
struct StandardOverlayRevealMask {
    platform::Size visibleSize;
    platform::Size targetSize;
    bool growsFromBottom = false;

    // The content within this distance of the left and right edges is always masked out.
    static constexpr double horizontalInset = 10;

    // From leading to trailing, across the width less the insets; empty: all shows.
    std::vector<MaskStop> horizontalStops() const;
    // From top to bottom; empty: all shows.
    std::vector<MaskStop> verticalStops() const;
};

// A surface that grows from its top (or bottom) edge to `targetSize`: its backing and content
// are laid out at the target size, and the animated size shows a window of them.
struct StandardOverlayAnimatedSurfaceModel {
    double animatedWidth = 0;
    double animatedHeight = 0;
    platform::Size targetSize;
    bool growsFromBottom = false;
    double cornerRadius = 0;

    // At least 1 × 1.
    platform::Size visibleSize() const;
    // The part of the target-size layout that shows (top-left origin): centred across, at the
    // anchored edge vertically.
    platform::Rect visibleWindow() const;
    StandardOverlayRevealMask revealMask() const { return {visibleSize(), targetSize, growsFromBottom}; }
};

}  // namespace mireluneoverlays
