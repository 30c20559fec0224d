#include <tappelin/KeyPressOverlays.h>

namespace tappelin {

namespace {

QColor atOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

double between(double from, double to, double phase) { return from + (to - from) * phase; }

}  // namespace

platform::ui::Shadow KeySustainedHaloOverlay::shadow() const { return {atOpacity(haloColor, 0.75 * intensity), 14 * scale, {}}; }

KeyPressBurstGlowOverlay::Look KeyPressBurstGlowOverlay::at(double phase) const {
    return {
        5 * scale,
        3 * scale,
        atOpacity(haloColor, between(0.9, 0, phase)),
        {atOpacity(haloColor, between(0.75, 0, phase)), between(14 * scale, 0, phase), {}},
        between(1, 1.85, phase),
        between(0, 10 * scale, phase),
    };
}

KeyPressBurstLabelOverlay::Look KeyPressBurstLabelOverlay::at(double phase) const {
    return {
        14 * scale,
        haloColor,
        between(1, 4.6, phase),
        between(0, 9 * scale, phase),
        between(1, 0, phase),
        {atOpacity(haloColor, between(0.65, 0, phase)), between(6 * scale, 0, phase), {}},
    };
}

}  // namespace tappelin
