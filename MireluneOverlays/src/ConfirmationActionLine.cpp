/*
 * A self-painted button showing an icon, a line of text and an outline whose opacity depends on
 * hovering. setLook fills the model, and sizeHint and paintEvent both take font and spacing from
 * it, so the painted content fits the measured size. A click runs the stored action.
 */
#include <mireluneoverlays/ConfirmationActionLine.h>

#include "console/AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

ConfirmationActionLine::ConfirmationActionLine(std::string systemImageName, std::string text, QColor foregroundColor, QColor borderColor,
                                               double fontSize, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
    // With a fixed policy the layout keeps to sizeHint, which is why setLook must call
    // updateGeometry when text or font size changes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setLook(std::move(systemImageName), std::move(text), foregroundColor, borderColor, fontSize);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action is copied before the call, so the function stays alive even if running it
        // destroys this button. An empty action is skipped.
        if (auto action = action_) action();
    });
}

void ConfirmationActionLine::setLook(std::string systemImageName, std::string text, QColor foregroundColor, QColor borderColor, double fontSize) {
    model_ = {std::move(systemImageName), std::move(text), fontSize};
    foregroundColor_ = foregroundColor;
    borderColor_ = borderColor;
    setText(consoleText(model_.text));
    updateGeometry();
    update();
}

QColor ConfirmationActionLine::outlineColor() const {
    QColor color = borderColor_;
    // The hover opacity scales the alpha the border colour already has: 0.5 with a factor of 0.4
    // gives 0.2.
    color.setAlphaF(float(color.alphaF() * ConfirmationActionLineModel::borderOpacity(isHovered_)));
    return color;
}

QSize ConfirmationActionLine::sizeHint() const {
    const platform::Size size = model_.size(platform::ui::TextMeasurer::shared());
    return {int(std::ceil(size.width)), int(std::ceil(size.height))};
}

void ConfirmationActionLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double side = model_.fontSize;
    const double x = ConfirmationActionLineModel::horizontalPadding;
    platform::ui::Icons::draw(painter, model_.systemImageName, QRectF(x, (height() - side) / 2, side, side), foregroundColor_,
                              platform::ui::semiboldWeight);
    const QFont font = platform::ui::qFont(model_.font());
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(foregroundColor_);
    // drawText takes the baseline here, so the text is centred by its ascent and descent: with
    // height 30, ascent 12 and descent 4 the baseline lies at 19 and the text spans 7 to 23.
    painter.drawText(QPointF(x + side + ConfirmationActionLineModel::spacing, (height() + metrics.ascent() - metrics.descent()) / 2), text());
    // Always drawn, transparent away from the pointer, so hovering never moves anything.
    platform::ui::Paint::strokeInside(painter, platform::ui::Paint::roundedRect(QRectF(rect()), ConfirmationActionLineModel::cornerRadius),
                                      outlineColor(), 1);
}

void ConfirmationActionLine::enterEvent(QEnterEvent* event) {
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ConfirmationActionLine::leaveEvent(QEvent* event) {
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mireluneoverlays
