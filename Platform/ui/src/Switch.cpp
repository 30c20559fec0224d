/*
 * Draws a checkable button as a sliding switch: QAbstractButton keeps the checked state and
 * handles clicks, while painting derives the track colour, knob position and focus ring from that
 * state and the palette.
 */
#include <platform/ui/Switch.h>

#include <platform/ui/Paint.h>

#include <QPainter>

namespace platform::ui {

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize Switch::sizeHint() const { return {38, 22}; }

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    // One pixel stays free on each side, where the focus ring goes. At 38 by 22 the track is 36 by
    // 20 and the knob 16 across, at x 3 when off and 19 when on.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Off, half way from the window to its text.
    const QColor off = Paint::mixed(palette().color(QPalette::WindowText), palette().color(QPalette::Window), 0.5);
    painter.fillPath(Paint::capsule(track), isChecked() ? palette().color(QPalette::Highlight) : off);
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(Paint::black(0.15), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
}

}  // namespace platform::ui
