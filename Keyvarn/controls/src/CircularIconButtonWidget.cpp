/*
 * Puts a CircularIconButton on screen, feeding it hover and click events and painting what it
 * answers. Scheme and highlight are read afresh on each paint, so the widget keeps no colours that
 * could go stale.
 */
#include <keyvarn/controls/CircularIconButtonWidget.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace keyvarn {

namespace {

// Room for the hover growth around the 20-point circle.
constexpr int circularButtonSide = 22;

}  // namespace

CircularIconButtonWidget::CircularIconButtonWidget(std::string iconName, bool isPrimary, std::function<void()> action, QWidget* parent)
    : QWidget(parent), button_(std::move(iconName), isPrimary, std::move(action), [self = QPointer<QWidget>(this)] {
          // The guarded pointer turns a late animation callback into a no-op once the widget is
          // destroyed.
          if (self) self->update();
      }) {
    setFixedSize(circularButtonSide, circularButtonSide);
    setCursor(Qt::PointingHandCursor);
}

void CircularIconButtonWidget::paintEvent(QPaintEvent*) {
    const auto scheme = colorScheme(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, scaling grows the circle evenly on every side; at the hover
    // scale 20 × 1.08 = 21.6 still fits the 22 side.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(button_.scale(), button_.scale());
    const double r = CircularIconButton::diameter / 2;
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), r, r);
    painter.fillPath(circle, button_.fill(scheme, keyvarnStyle(*this).highlightColor));
    platform::ui::Paint::strokeInside(painter, circle, button_.border(scheme), 1);
    const double s = CircularIconButton::symbolSize;
    platform::ui::Icons::draw(painter, button_.iconName(), QRectF(-s / 2, -s / 2, s, s), button_.symbolColor(scheme), platform::ui::boldWeight);
}

void CircularIconButtonWidget::enterEvent(QEnterEvent*) { button_.setHovered(true); }
void CircularIconButtonWidget::leaveEvent(QEvent*) { button_.setHovered(false); }

void CircularIconButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, and only inside the widget, so dragging off before letting go abandons the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) button_.click();
}

}  // namespace keyvarn
