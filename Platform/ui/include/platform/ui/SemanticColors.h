#pragma once

#include <platform/ui/Appearance.h>

#include <QColor>

class QPalette;
class QWidget;

namespace platform::ui {

// The colours views name by role, from a palette: primary text (WindowText), secondary text
// (PlaceholderText) and the accent (Highlight), each at an opacity. A widget's palette follows
// the application's unless the widget's window was given its own (a forced appearance).
namespace SemanticColors {

QColor primary(const QPalette& palette, double opacity = 1);
QColor secondary(const QPalette& palette, double opacity = 1);
QColor accent(const QPalette& palette, double opacity = 1);

QColor primary(const QWidget& widget, double opacity = 1);
QColor secondary(const QWidget& widget, double opacity = 1);
QColor accent(const QWidget& widget, double opacity = 1);

// The application palette's.
QColor primary(double opacity = 1);
QColor secondary(double opacity = 1);
QColor accent(double opacity = 1);

}  // namespace SemanticColors

// The appearance a palette or a widget is drawn in: dark when its window colour is dark.
ColorScheme colorScheme(const QPalette& palette);
ColorScheme colorScheme(const QWidget& widget);

}  // namespace platform::ui
