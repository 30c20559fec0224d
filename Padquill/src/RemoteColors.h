#pragma once

#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>

#include <QColor>

namespace padquill::remotecolors {

// An opaque sRGB grey whose three components are `w`.
inline QColor grey(double w) { return QColor::fromRgbF(float(w), float(w), float(w)); }

inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The system colours the picture names that the kit's palette lacks.
inline QColor cyan(double opacity = 1) { return withOpacity(QColor(100, 210, 255), opacity); }
inline QColor purple(double opacity = 1) { return withOpacity(QColor(191, 90, 242), opacity); }
// Text colours that keep 4.5:1 on the window background of each appearance.
inline QColor secondary(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? QColor(152, 152, 158) : QColor(108, 108, 112);
}
inline QColor statusGreen(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? platform::ui::Paint::green() : QColor(25, 128, 56);
}

}  // namespace padquill::remotecolors
