#include "Spinner.h"

#include <QPainter>

#include <cmath>

namespace prefalda {

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent) { setFixedSize(side, side); }

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = width() / 2.0, inner = outer * 0.45;
    QColor color = palette().color(QPalette::PlaceholderText);
    for (int spoke = 0; spoke < 12; ++spoke) {
        const double angle = spoke * M_PI / 6;
        color.setAlphaF(float(0.25 + 0.75 * spoke / 11.0));
        painter.setPen(QPen(color, std::max(1.5, width() / 9.0), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::sin(angle), -std::cos(angle)) * inner, centre + QPointF(std::sin(angle), -std::cos(angle)) * outer);
    }
}

}  // namespace prefalda
