/*
 * Paints a rotating open arc while the state is running and leaves the widget blank in other
 * states. The first show starts an endless linear turn of angle_, whose change callback asks for a
 * repaint, and paintEvent applies the current angle as a rotation about the centre.
 */
#include <mireluneoverlays/console/AutomationConsoleStatusIcon.h>

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

AutomationConsoleStatusIcon::AutomationConsoleStatusIcon(AutomationConsoleProgressState state, bool isDynamicIsland, double size, QWidget* parent)
    : QWidget(parent), state_(state), isDynamicIsland_(isDynamicIsland), size_(size), angle_(0.0, [this](const double&) { update(); }) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName({});
}

// The stroke grows with the icon but keeps a floor of 1.4: size 20 gives 2.4, while size 10 would
// give 1.2 and gets 1.4.
double AutomationConsoleStatusIcon::lineWidth() const { return std::max(size_ * 0.12, 1.4); }

QSize AutomationConsoleStatusIcon::sizeHint() const { return {int(std::ceil(size_)), int(std::ceil(size_))}; }

void AutomationConsoleStatusIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!angle_.isAnimating()) angle_.animate(360.0, platform::ui::Animation::linear(0.9).repeatForever(false));
}

void AutomationConsoleStatusIcon::hideEvent(QHideEvent* event) {
    angle_.set(0.0);
    QWidget::hideEvent(event);
}

void AutomationConsoleStatusIcon::paintEvent(QPaintEvent*) {
    if (state_ != AutomationConsoleProgressState::running) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    // A pen straddles its path, so the radius loses half the stroke to keep the arc's outer edge
    // within size_. With size 20 the stroke is 2.4 and the radius 8.8.
    const double radius = (size_ - lineWidth()) / 2;
    const QRectF circle(-radius, -radius, 2 * radius, 2 * radius);
    QPen pen((isDynamicIsland_ ? AutomationConsoleTone::white(0.9) : AutomationConsoleTone::secondary(0.9)).resolved(palette()), lineWidth(),
             Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // From 18 % to 82 % of the way round, clockwise from three o'clock.
    painter.drawArc(circle, int(-0.18 * 360 * 16), int(-0.64 * 360 * 16));
}

}  // namespace mireluneoverlays
