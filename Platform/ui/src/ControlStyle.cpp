#include "ControlStyle.h"

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>

namespace platform::ui {

namespace {

// Two thirds of the way from the field's base to its text: 3:1 or more against the base and the
// window, also where a round boundary's smoothing lightens its pixels.
QColor boundary(const QPalette& palette) { return Paint::mixed(palette.color(QPalette::Text), palette.color(QPalette::Base), 0.65); }

void drawMark(QPainter& painter, const QRectF& box, bool radio, bool mixedState, const QColor& color) {
    if (radio) {
        const double dot = box.width() * 0.4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot));
        return;
    }
    QPen pen(color, std::max(1.5, box.width() / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (mixedState) {
        painter.drawLine(QPointF(box.left() + box.width() * 0.28, box.center().y()), QPointF(box.right() - box.width() * 0.28, box.center().y()));
        return;
    }
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
    tick.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.32);
    painter.drawPath(tick);
}

}  // namespace

ControlStyle::ControlStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool radio = element == PE_IndicatorRadioButton;
    const bool mixedState = option->state.testFlag(State_NoChange);
    const bool on = option->state.testFlag(State_On) || mixedState;
    const QPalette& palette = option->palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!option->state.testFlag(State_Enabled)) painter->setOpacity(0.5);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(on ? palette.color(QPalette::Highlight) : boundary(palette), 1));
    painter->setBrush(on ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    if (radio)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 3, 3);
    if (on) drawMark(*painter, box, radio, mixedState, palette.color(QPalette::HighlightedText));
    if (option->state.testFlag(State_HasFocus)) {
        painter->setPen(QPen(palette.color(QPalette::Highlight), 1));
        painter->setBrush(Qt::NoBrush);
        const QRectF ring = box.adjusted(-1.5, -1.5, 1.5, 1.5);
        if (radio)
            painter->drawEllipse(ring);
        else
            painter->drawRoundedRect(ring, 4, 4);
    }
    painter->restore();
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar)
        drawScrollBar(*bar, *painter, widget);
    else
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ControlStyle::drawScrollBar(const QStyleOptionSlider& option, QPainter& painter, const QWidget* widget) const {
    const QPalette& palette = option.palette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(option.rect, palette.color(QPalette::Window));
    const QRect handle = subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget);
    if (option.maximum > option.minimum && handle.isValid()) {
        const bool held = option.state.testFlag(State_Sunken) && option.activeSubControls.testFlag(SC_ScrollBarSlider);
        const QRectF capsule = QRectF(handle).adjusted(2.5, 2.5, -2.5, -2.5);
        const double radius = std::min(capsule.width(), capsule.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Paint::mixed(palette.color(QPalette::WindowText), palette.color(QPalette::Window), held ? 0.75 : 0.55));
        painter.drawRoundedRect(capsule, radius, radius);
    }
    const bool horizontal = option.orientation == Qt::Horizontal;
    for (const auto& [line, arrow] : {std::pair{SC_ScrollBarSubLine, horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp},
                                      std::pair{SC_ScrollBarAddLine, horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown}}) {
        QStyleOption arrowOption = option;
        arrowOption.rect = subControlRect(CC_ScrollBar, &option, line, widget);
        if (!arrowOption.rect.isEmpty()) proxy()->drawPrimitive(arrow, &arrowOption, &painter, widget);
    }
    painter.restore();
}

}  // namespace platform::ui
