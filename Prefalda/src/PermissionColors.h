#pragma once

#include <platform/ui/Appearance.h>
#include <platform/ui/SemanticColors.h>

#include <QColor>
#include <QPalette>

namespace prefalda::permissioncolors {

inline platform::ui::ColorScheme schemeOf(const QPalette& palette) {
    return platform::ui::colorScheme(palette);
}

inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Badge fills that keep white text at 4.5:1.
inline QColor grantedFill() { return QColor(25, 128, 56); }
inline QColor requiredFill() { return QColor(168, 76, 0); }
inline QColor deniedFill() { return QColor(196, 32, 40); }
inline QColor accent() { return QColor(0, 102, 214); }
// The install cards' orange, which keeps 4.5:1 on both appearances' cards as a border and icon.
inline QColor orange() { return QColor(201, 98, 0); }

// The tile's and outline's green, and the settings button's orange text, on each appearance.
inline QColor green(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? QColor(48, 209, 88) : QColor(25, 128, 56);
}
inline QColor orangeText(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? QColor(255, 159, 10) : QColor(168, 76, 0);
}
// Accent-coloured text and symbols, readable on each appearance's page.
inline QColor accentText(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? QColor(100, 170, 255) : QColor(0, 102, 214);
}
inline QColor red(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? QColor(255, 105, 97) : QColor(196, 32, 40);
}

}  // namespace prefalda::permissioncolors
