/*
 * Draws a countdown ring: a white track circle and, over it, a green arc with a glow for the
 * progress. setProgress stores the value as given and repaints; the minimum is applied only when
 * drawing.
 */
#include <mireluneoverlays/CountdownRingView.h>

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

CountdownRingView::CountdownRingView(double progress, double size, double lineWidth, bool isDynamicIsland, QWidget* parent)
    : QWidget(parent), progress_(progress), size_(size), lineWidth_(lineWidth), isDynamicIsland_(isDynamicIsland) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CountdownRingView::setProgress(double progress) {
    progress_ = progress;
    update();
}

double CountdownRingView::drawnProgress() const { return std::max(progress_, minimumProgress); }

QSize CountdownRingView::sizeHint() const { return {int(std::ceil(size_)), int(std::ceil(size_))}; }

void CountdownRingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke lies half on each side of its path, so the radius shrinks by half the line width:
    // size 40 and width 4 give 18, and the outer edge reaches 20.
    const double radius = (size_ - lineWidth_) / 2;
    const QRectF circle(width() / 2.0 - radius, height() / 2.0 - radius, 2 * radius, 2 * radius);
    QPen pen(platform::ui::Paint::white(trackOpacity()), lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawEllipse(circle);
    // From 12 o'clock, clockwise (Qt's angles run counter-clockwise from 3 o'clock).
    QPainterPath arc;
    arc.arcMoveTo(circle, 90);
    // The negative sweep makes the arc run clockwise: a progress of 0.25 gives -90 degrees, from
    // 12 to 3 o'clock.
    arc.arcTo(circle, 90, -360 * drawnProgress());
    // The arc is turned into an outline that can be filled, so the shadow and the green fill share
    // one shape, round ends included.
    QPainterPathStroker stroker(pen);
    const QPainterPath stroke = stroker.createStroke(arc);
    platform::ui::Paint::drawShadow(painter, stroke, {platform::ui::Paint::green(0.5), 2, {0, 0}});
    painter.fillPath(stroke, platform::ui::Paint::green());
}

}  // namespace mireluneoverlays
