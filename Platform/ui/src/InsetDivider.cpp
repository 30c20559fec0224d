/*
 * Paints a line one unit high that leaves the leading inset free, whichever side that is. At width
 * 200 and inset 16 it covers 16 to 200, or 0 to 184 right to left.
 */
#include <platform/ui/InsetDivider.h>

#include <platform/ui/Paint.h>

#include <QPainter>

namespace platform::ui {

InsetDivider::InsetDivider(int leadingInset, double opacity, QWidget* parent) : QWidget(parent), inset_(leadingInset), opacity_(opacity) {
    setFixedHeight(1);
}

void InsetDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    painter.fillRect(QRect(rightToLeft ? 0 : inset_, 0, width() - inset_, 1), Paint::ink(palette(), opacity_));
}

}  // namespace platform::ui
