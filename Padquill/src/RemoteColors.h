#pragma once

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
// Secondary text on the window backgrounds of both appearances (4.5:1 on either).
inline QColor secondary(double opacity = 1) { return withOpacity(QColor(128, 128, 134), opacity); }

}  // namespace padquill::remotecolors
