/*
 * Draws a horizontal line one pixel high that takes the width its layout offers, with a faint tint
 * read from the palette at each paint.
 */
#include <sonatrasettings/debugger/DebugDivider.h>

#include "DebuggerColors.h"

#include <QPainter>

namespace sonatrasettings {

DebugDivider::DebugDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DebugDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DebuggerColors::faint(palette(), 0.055 * 2));
}

}  // namespace sonatrasettings
