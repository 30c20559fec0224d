#include <mireluneoverlays/StandardOverlayAnimatedSurfaceModel.h>

#include <algorithm>

namespace mireluneoverlays {

namespace {

// Sizes within this of their target count as grown.
constexpr double grownTolerance = 0.5;
// The width of the soft bands, in points.
constexpr double bandWidth = 14;

}  // namespace

std::vector<MaskStop> StandardOverlayRevealMask::horizontalStops() const {
    if (visibleSize.width >= targetSize.width - grownTolerance) return {};
    const double solidUntil = std::max(1 - bandWidth / std::max(visibleSize.width - 2 * horizontalInset, bandWidth), 0.0);
    return {{0, 1}, {solidUntil, 1}, {1, 0}};
}

std::vector<MaskStop> StandardOverlayRevealMask::verticalStops() const {
    if (visibleSize.height >= targetSize.height - grownTolerance) return {};
    const double band = visibleSize.height > bandWidth ? std::min(bandWidth / visibleSize.height, 1.0) : 1.0;
    if (growsFromBottom) return {{0, 0}, {band, 1}, {1, 1}};
    return {{0, 1}, {1 - band, 1}, {1, 0}};
}

platform::Size StandardOverlayAnimatedSurfaceModel::visibleSize() const { return {std::max(animatedWidth, 1.0), std::max(animatedHeight, 1.0)}; }

platform::Rect StandardOverlayAnimatedSurfaceModel::visibleWindow() const {
    const platform::Size visible = visibleSize();
    const double x = (targetSize.width - visible.width) / 2;
    const double y = growsFromBottom ? targetSize.height - visible.height : 0;
    return {{x, y}, visible};
}

}  // namespace mireluneoverlays
