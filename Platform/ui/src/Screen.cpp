/*
 * Turns monitor frames, whose origin is at the top left with y growing down, into screens whose y
 * grows up from the bottom of the first monitor. It also finds the screen under a point and works
 * out the notch.
 */
#include <platform/ui/Screen.h>

#include <platform/Displays.h>

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

namespace {

constexpr Size fallbackNotch{150, 32};

// Needs the frame before flipping, because Qt looks up screens in top left coordinates. Without an
// application or a screen at the centre the scale is 1.
double scaleOf(const Rect& topLeftFrame) {
    if (!QGuiApplication::instance()) return 1;
    const QPoint centre(int(topLeftFrame.origin.x + topLeftFrame.size.width / 2), int(topLeftFrame.origin.y + topLeftFrame.size.height / 2));
    const QScreen* screen = QGuiApplication::screenAt(centre);
    return screen ? screen->devicePixelRatio() : 1;
}

}  // namespace

Size Screen::notchSize() const {
    if (safeAreaTopInset <= 0) return {};
    const double left = auxiliaryTopLeftArea.value_or(0);
    if (!auxiliaryTopRightArea || left <= 0 || *auxiliaryTopRightArea <= 0) return {};
    // The notch is what the two side areas leave free: a frame 1500 wide with areas of 650 each
    // and an inset of 32 gives 200 by 32.
    return {frame.size.width - left - *auxiliaryTopRightArea, safeAreaTopInset};
}

Size Screen::resolvedNotchSize() const {
    const Size notch = notchSize();
    return notch.width > 0 && notch.height > 0 ? notch : fallbackNotch;
}

Rect flippedFrame(const Rect& frame, double primaryHeight) {
    // With a primary height of 900, a frame at y 100 and 200 high moves to y 600. Flipping twice
    // gives the first frame back.
    return {{frame.origin.x, primaryHeight - (frame.origin.y + frame.size.height)}, frame.size};
}

std::vector<Screen> Screen::all(Displays& displays) {
    const std::vector<Monitor> monitors = displays.monitors();
    std::vector<Screen> screens;
    if (monitors.empty()) return screens;
    const double primaryHeight = monitors.front().frame.size.height;
    for (const Monitor& monitor : monitors) {
        Screen screen;
        screen.id = monitor.id;
        screen.name = monitor.name;
        screen.frame = flippedFrame(monitor.frame, primaryHeight);
        screen.visibleFrame = flippedFrame(monitor.visibleFrame, primaryHeight);
        screen.backingScaleFactor = scaleOf(monitor.frame);
        screens.push_back(screen);
    }
    return screens;
}

std::optional<Screen> screenContaining(Point point, const std::vector<Screen>& screens) {
    for (const Screen& screen : screens) {
        const Rect& frame = screen.frame;
        // As y grows up, the top edge belongs to the screen and the bottom edge does not, so
        // vertically adjoining screens never both claim a point.
        if (point.x >= frame.minX() && point.x < frame.maxX() && point.y > frame.minY() && point.y <= frame.maxY()) return screen;
    }
    return std::nullopt;
}

std::vector<Screen> Screen::current() {
    static const auto displays = makeX11Displays();
    return all(*displays);
}

Screen Screen::main() {
    const auto screens = current();
    if (!screens.empty()) return screens.front();
    const Rect frame{{0, 0}, {1440, 900}};
    return {frame, frame};
}

}  // namespace platform::ui
