#pragma once

#include <platform/ui/SemanticColors.h>

#include <QColor>
#include <QPalette>

namespace sonatrasettings::DebuggerColors {

// The debuggers' text colours over the window's palette. Each keeps 4.5:1 against the window
// and the faint fills over it, in both appearances, so the placeholders use the palette's
// secondary text colour rather than a fainter one.
inline bool isDark(const QPalette& palette) { return platform::ui::colorScheme(palette) == platform::ui::ColorScheme::dark; }
inline QColor primary(const QPalette& palette) { return palette.color(QPalette::WindowText); }
// The palette's secondary text is a shade too light for the faint fields of the light appearance.
inline QColor secondary(const QPalette& palette) { return isDark(palette) ? palette.color(QPalette::PlaceholderText) : QColor(100, 100, 104); }
inline QColor accent(const QPalette& palette) { return isDark(palette) ? QColor(64, 156, 255) : QColor(0, 95, 204); }
inline QColor red(const QPalette& palette) { return isDark(palette) ? QColor(255, 110, 100) : QColor(190, 28, 28); }
inline QColor green(const QPalette& palette) { return isDark(palette) ? QColor(60, 205, 95) : QColor(0, 122, 48); }
// The primary colour at a fraction of its opacity, for hairlines and fills.
inline QColor faint(const QPalette& palette, double opacity) {
    QColor color = primary(palette);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace sonatrasettings::DebuggerColors
