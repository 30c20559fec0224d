#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Displays;
}

namespace platform::ui {

// A display in overlay coordinates: the origin at the primary display's bottom-left, y upward.
// Overlay code works in these; Screen and OverlayWindow are the only converters.
struct Screen {
    Rect frame;
    Rect visibleFrame;
    double safeAreaTopInset = 0;
    // Widths of the areas left and right of a camera housing, where the display has one.
    std::optional<double> auxiliaryTopLeftArea;
    std::optional<double> auxiliaryTopRightArea;
    double backingScaleFactor = 1;
    // The display's id and name (platform::Monitor's); 0 and empty for a made-up screen.
    std::uint64_t id = 0;
    std::string name;

    // The camera housing's size, 0 × 0 without one.
    Size notchSize() const;
    // notchSize() when both sides are positive, else 150 × 32.
    Size resolvedNotchSize() const;

    // Every display, the primary first, from top-left frames; each scale is the matching
    // QScreen's device pixel ratio (1 without one).
    static std::vector<Screen> all(Displays& displays);
    // The displays of the X server ($DISPLAY); empty without one.
    static std::vector<Screen> current();
    // The primary display, or a 1440 × 900 one when none can be read.
    static Screen main();

    friend bool operator==(const Screen&, const Screen&) = default;
};

// The first of `screens` whose frame holds `point`, the pointer's rule: x in [minX, maxX) and
// y in (minY, maxY], so a point on a shared edge belongs to the screen right of it or below it.
std::optional<Screen> screenContaining(Point point, const std::vector<Screen>& screens);

// A top-left frame of the display whose primary is `primaryHeight` tall, in overlay coordinates,
// and back: the same flip both ways.
Rect flippedFrame(const Rect& frame, double primaryHeight);

}  // namespace platform::ui
