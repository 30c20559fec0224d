/*
 * Draws an open white arc that turns once every 0.8 s: the first show starts an endless angle
 * animation, and each new angle triggers a repaint.
 */
#include <mireluneoverlays/VoiceCaptureOverlaySpinningLoader.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mireluneoverlays {

VoiceCaptureOverlaySpinningLoader::VoiceCaptureOverlaySpinningLoader(bool isDynamicIsland, QWidget* parent)
    : QWidget(parent), isDynamicIsland_(isDynamicIsland), angle_(0.0, [this](const double&) { update(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize VoiceCaptureOverlaySpinningLoader::sizeHint() const { return {int(std::ceil(side())), int(std::ceil(side()))}; }

void VoiceCaptureOverlaySpinningLoader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the widget again keeps a running animation instead of restarting it.
    if (!angle_.isAnimating()) angle_.animate(360.0, platform::ui::Animation::linear(0.8).repeatForever(false));
}

void VoiceCaptureOverlaySpinningLoader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.translate(centre);
    painter.rotate(angle());
    // Half the pen width falls outside the arc's path, so the radius shrinks to keep the stroke
    // within side().
    const double radius = (side() - lineWidth()) / 2;
    QPen pen(Qt::white, lineWidth(), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // From three o'clock, clockwise, 70 % of the way round.
    painter.drawArc(QRectF(-radius, -radius, 2 * radius, 2 * radius), 0, int(-0.7 * 360 * 16));
}

}  // namespace mireluneoverlays
