#include <mireluneoverlays/DragLockChargeRingView.h>

#include <mireluneoverlays/DragLockChargeModel.h>
#include <mireluneoverlays/DragLockChargeOverlayPanel.h>

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QPainterPath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;

constexpr double flashThreshold = 0.01;

void strokeCircle(QPainter& painter, const QRectF& circle, const QColor& color, double width, Qt::PenCapStyle cap) {
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}

void fillCircle(QPainter& painter, const QRectF& circle, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(circle);
}

}  // namespace

DragLockChargeRingView::DragLockChargeRingView(DragLockChargeModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      scale_(model.displayScale(), [this](const double&) { update(); }),
      flash_(model.flashWhiteOpacity(), [this](const double&) { update(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(int(DragLockChargeOverlayPanel::size.width), int(DragLockChargeOverlayPanel::size.height));
    const auto redraw = [this] { update(); };
    connect(&model_, &DragLockChargeModel::progressChanged, this, redraw);
    connect(&model_, &DragLockChargeModel::isFullChanged, this, redraw);
    connect(&model_, &DragLockChargeModel::isVisibleChanged, this, redraw);
    connect(&model_, &DragLockChargeModel::displayScaleChanged, this,
            [this] { scale_.animate(model_.displayScale(), model_.animation()); });
    connect(&model_, &DragLockChargeModel::flashWhiteOpacityChanged, this,
            [this] { flash_.animate(model_.flashWhiteOpacity(), model_.animation()); });
}

void DragLockChargeRingView::paintEvent(QPaintEvent*) {
    if (!model_.isVisible()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-centre);
    // Strokes are centred on the circle of the ring's diameter, as the layers share one square.
    const QRectF circle(centre.x() - ringSize / 2, centre.y() - ringSize / 2, ringSize, ringSize);

    strokeCircle(painter, circle, paint::green(0.22), ringLineWidth, Qt::FlatCap);
    if (model_.progress() > 0) {
        QPen arc(paint::green(0.95), ringLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        arc.setMiterLimit(10);
        painter.setPen(arc);
        painter.setBrush(Qt::NoBrush);
        // Qt's angles run anticlockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(circle, 90 * 16, -int(model_.progress() * 360 * 16));
    }
    if (model_.isFull()) {
        fillCircle(painter, circle, paint::green(0.55));
        strokeCircle(painter, circle, paint::green(), ringLineWidth + 1, Qt::FlatCap);
    }
    const double flash = flash_.value();
    if (flash > flashThreshold) {
        fillCircle(painter, circle, paint::white(0.85 * flash));
        strokeCircle(painter, circle, paint::white(flash), ringLineWidth + 1, Qt::FlatCap);
    }
}

}  // namespace mireluneoverlays
