/*
 * Derives colours from palette roles, so they follow whichever palette is passed in. The widget
 * and application overloads forward to the palette ones, which share roleColor().
 */
#include <platform/ui/SemanticColors.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace platform::ui {

namespace {

QColor roleColor(const QPalette& palette, QPalette::ColorRole role, double opacity) {
    QColor color = palette.color(role);
    // Multiplies the role's own alpha instead of replacing it: a colour at 0.5 with an opacity of
    // 0.4 ends at 0.2.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

}  // namespace

QColor SemanticColors::primary(const QPalette& palette, double opacity) {
    return roleColor(palette, QPalette::WindowText, opacity);
}
QColor SemanticColors::secondary(const QPalette& palette, double opacity) {
    return roleColor(palette, QPalette::PlaceholderText, opacity);
}
QColor SemanticColors::accent(const QPalette& palette, double opacity) {
    return roleColor(palette, QPalette::Highlight, opacity);
}

QColor SemanticColors::primary(const QWidget& widget, double opacity) { return primary(widget.palette(), opacity); }
QColor SemanticColors::secondary(const QWidget& widget, double opacity) { return secondary(widget.palette(), opacity); }
QColor SemanticColors::accent(const QWidget& widget, double opacity) { return accent(widget.palette(), opacity); }

// Uses the application's palette, so a palette set on a single widget has no effect here; the
// widget overloads respect it.
QColor SemanticColors::primary(double opacity) { return primary(QApplication::palette(), opacity); }
QColor SemanticColors::secondary(double opacity) { return secondary(QApplication::palette(), opacity); }
QColor SemanticColors::accent(double opacity) { return accent(QApplication::palette(), opacity); }

ColorScheme colorScheme(const QPalette& palette) {
    // Judged by the window background alone; a lightness of exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme colorScheme(const QWidget& widget) { return colorScheme(widget.palette()); }

}  // namespace platform::ui
