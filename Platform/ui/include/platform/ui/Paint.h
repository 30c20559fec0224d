#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

class QImage;
class QPainter;

class QPalette;

namespace platform::ui {

// A colour stop of a gradient or an alpha mask: the fraction along it and the colour there.
struct GradientStop {
    double location = 0;
    QColor color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct Shadow {
    QColor color;
    double radius = 0;
    QPointF offset;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// The drawing vocabulary of the overlays, for the dark appearance.
namespace Paint {

QPainterPath roundedRect(const QRectF& rect, double radius);
QPainterPath capsule(const QRectF& rect);
// Corners given clockwise from the top-left (top-leading, top-trailing, bottom-trailing, bottom-leading).
QPainterPath unevenRoundedRect(const QRectF& rect, double topLeading, double topTrailing, double bottomTrailing, double bottomLeading);

// A stroke centred on the outline, or lying wholly inside it.
void strokeCentred(QPainter& painter, const QPainterPath& path, const QColor& color, double width);
void strokeInside(QPainter& painter, const QPainterPath& path, const QColor& color, double width);

// A linear gradient from `start` to `end` through the stops.
void fillLinearGradient(QPainter& painter, const QPainterPath& path, QPointF start, QPointF end, const std::vector<GradientStop>& stops);
// Multiplies the image's alpha by the stops' alpha along the line from `start` to `end`
// (image coordinates in logical pixels), as a mask of that gradient would.
void applyLinearAlphaMask(QImage& image, QPointF start, QPointF end, const std::vector<GradientStop>& stops);

// What the overlays put behind frosted parts: black at opacity 0.45 (nothing of other windows
// can be blurred here).
void fillUltraThinMaterial(QPainter& painter, const QPainterPath& path);
inline constexpr double ultraThinMaterialOpacity = 0.45;

// The shape's shadow, blurred once per shape size and radius and kept.
void drawShadow(QPainter& painter, const QPainterPath& path, const Shadow& shadow);

QColor white(double opacity = 1);
QColor black(double opacity = 1);
// The palette's text colour at that opacity: what white at that opacity is on a dark page, on a
// light page too.
QColor ink(const QPalette& palette, double opacity = 1);
// `amount` of the way from `under` to `over`, channel by channel.
QColor mixed(const QColor& over, const QColor& under, double amount);
// Whether the palette's page is light (its window colour lighter than its text).
bool isLight(const QPalette& palette);
QColor clear();
// The system's named colours in the dark appearance.
QColor green(double opacity = 1);
QColor red(double opacity = 1);
QColor orange(double opacity = 1);
QColor yellow(double opacity = 1);
QColor blue(double opacity = 1);
QColor gray(double opacity = 1);

}  // namespace Paint

}  // namespace platform::ui
