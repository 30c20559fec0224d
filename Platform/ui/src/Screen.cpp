#include <platform/ui/Screen.h>

#include <platform/Displays.h>

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

namespace {

constexpr Size fallbackNotch{150, 32};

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
    return {frame.size.width - left - *auxiliaryTopRightArea, safeAreaTopInset};
}

Size Screen::resolvedNotchSize() const {
    const Size notch = notchSize();
    return notch.width > 0 && notch.height > 0 ? notch : fallbackNotch;
}

Rect flippedFrame(const Rect& frame, double primaryHeight) {
    return {{frame.origin.x, primaryHeight - (frame.origin.y + frame.size.height)}, frame.size};
}

std::vector<Screen> Screen::all(Displays& displays) {
    const std::vector<Rect> frames = displays.frames();
    std::vector<Rect> visible = displays.visibleFrames();
    if (visible.size() != frames.size()) visible = frames;
    std::vector<Screen> screens;
    if (frames.empty()) return screens;
    const double primaryHeight = frames.front().size.height;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Screen screen;
        screen.frame = flippedFrame(frames[i], primaryHeight);
        screen.visibleFrame = flippedFrame(visible[i], primaryHeight);
        screen.backingScaleFactor = scaleOf(frames[i]);
        screens.push_back(screen);
    }
    return screens;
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
