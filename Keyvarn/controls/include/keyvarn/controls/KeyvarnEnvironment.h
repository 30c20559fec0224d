#pragma once

#include <keyvarn/KeyvarnStyle.h>

#include <platform/ui/Appearance.h>

#include <QColor>

class QWidget;

namespace keyvarn {

// The style the shortcut controls read: set on a widget, it holds for the widget and everything
// inside it; a reader takes the nearest ancestor's, else KeyvarnStyle::defaultStyle(). Setting one
// repaints the subtree. Main thread.
KeyvarnStyle keyvarnStyle(const QWidget& widget);
void setKeyvarnStyle(QWidget& widget, const KeyvarnStyle& style);
// A style of `color` and the default key: a key set further out is not carried over.
void setKeyvarnHighlightColor(QWidget& widget, KeyvarnStyle::Color color);

QColor qColor(KeyvarnStyle::Color color, double opacity = 1);
// Dark when the widget's palette has a dark window colour.
platform::ui::ColorScheme colorScheme(const QWidget& widget);

}  // namespace keyvarn
