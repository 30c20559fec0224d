/*
 * Paints a widget's snapshot scaled and faded, as a show or hide animation needs. Each setter
 * requests a repaint, and draw then uses the latest values. Opacity starts at 0, so the widget is
 * invisible until set is called.
 */
#pragma once

#include <QGraphicsEffect>
#include <QPainter>

namespace mireluneoverlays {

// Draws its widget scaled about its bottom centre (or top centre) and faded.
class ScaleFadeEffect final : public QGraphicsEffect {
public:
    void set(double scale, double opacity) {
        scale_ = scale;
        opacity_ = opacity;
        update();
    }
    void setAnchorsAtBottom(bool atBottom) {
        anchorsAtBottom_ = atBottom;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
        painter->save();
        painter->setOpacity(opacity_);
        const QPointF anchor(bounds.center().x(), anchorsAtBottom_ ? bounds.bottom() : bounds.top());
        // Moving the anchor to the origin and back keeps it fixed: with the anchor at y 100 and
        // scale 0.5, a point at y 80 lands at 90.
        painter->translate(anchor);
        painter->scale(scale_, scale_);
        painter->translate(-anchor);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double scale_ = 1;
    double opacity_ = 0;
    bool anchorsAtBottom_ = true;
};

}  // namespace mireluneoverlays
