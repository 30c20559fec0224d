#pragma once

#include <platform/ui/TextMeasurer.h>

#include <string_view>

class QColor;
class QIcon;
class QPainter;
class QPixmap;
class QRectF;

namespace platform::ui {

// The symbols overlays draw ("mic.fill", "xmark", …): our own drawings in
// resources/icons/<name>.svg, tinted with one colour. Strokes thicken with the weight.
namespace Icons {

bool has(std::string_view name);
// Draws the symbol fitted into `rect`; an unknown name draws nothing.
void draw(QPainter& painter, std::string_view name, const QRectF& rect, const QColor& tint, int weight = regularWeight);
// The symbol on a transparent square `side` points wide, at `pixelRatio` pixels a point: a
// label's picture, or a button's, menu line's or tray item's icon.
QPixmap pixmap(std::string_view name, const QColor& tint, double side, double pixelRatio, int weight = regularWeight);
QIcon icon(std::string_view name, const QColor& tint, double side, double pixelRatio, int weight = regularWeight);

}  // namespace Icons

}  // namespace platform::ui
