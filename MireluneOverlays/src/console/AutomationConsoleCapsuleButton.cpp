/*
 * Draws a capsule-shaped button from a model that supplies its measurements, tones and disabled
 * state. setModel passes the title and the enabled state on to QAbstractButton and requests a new
 * layout and repaint. sizeHint, titleRect and paintEvent then read the same model, so the reserved
 * size and the drawn content agree, and a click runs the stored action.
 */
#include <mireluneoverlays/console/AutomationConsoleCapsuleButton.h>

#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

AutomationConsoleCapsuleButton::AutomationConsoleCapsuleButton(AutomationConsoleCapsuleButtonModel model, std::function<void()> action,
                                                               QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setModel(std::move(model));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action is copied before the call, so the running function stays alive even if
        // action_ is replaced or destroyed meanwhile.
        if (auto action = action_; action && !model_.isDisabled) action();
    });
}

void AutomationConsoleCapsuleButton::setModel(AutomationConsoleCapsuleButtonModel model) {
    model_ = std::move(model);
    setText(consoleText(model_.title));
    setAccessibleName(text());
    setEnabled(!model_.isDisabled);
    // A new title or symbol can change the size hint, and the fixed size policy makes the layout
    // follow that hint exactly.
    updateGeometry();
    update();
}

QSize AutomationConsoleCapsuleButton::sizeHint() const {
    const platform::Size size = model_.size(platform::ui::TextMeasurer::shared());
    // Rounded up, since rounding down could cut off a fraction of the text.
    return {int(std::ceil(size.width)), int(std::ceil(size.height))};
}

// The title is centred in a block that can be wider than the title itself. With a padding of 10,
// no symbol, a block of 60 and a title of 40, it starts at 10 + (60 - 40) / 2 = 20.
QRectF AutomationConsoleCapsuleButton::titleRect() const {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    const double blockWidth = model_.titleBlockWidth(measurer);
    const double blockLeft = model_.horizontalPadding() + (model_.systemImage ? model_.symbolSize() + AutomationConsoleCapsuleButtonModel::spacing : 0);
    const double titleWidth = measurer.width(model_.title, model_.titleFont());
    const double lineHeight = measurer.lineHeight(model_.titleFont());
    return {blockLeft + (blockWidth - titleWidth) / 2, (height() - lineHeight) / 2, titleWidth, lineHeight};
}

void AutomationConsoleCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPainterPath capsule = platform::ui::Paint::capsule(QRectF(rect()));
    painter.fillPath(capsule, model_.fillTone(isHovered_).resolved(palette()));
    platform::ui::Paint::strokeInside(painter, capsule, model_.strokeTone().resolved(palette()), 1);
    if (model_.systemImage) {
        const double side = model_.symbolSize();
        platform::ui::Icons::draw(painter, *model_.systemImage, QRectF(model_.horizontalPadding(), (height() - side) / 2, side, side),
                                  model_.iconTone().resolved(palette()), platform::ui::semiboldWeight);
    }
    const QFont font = platform::ui::qFont(model_.titleFont());
    const QFontMetricsF metrics(font);
    const QRectF title = titleRect();
    painter.setFont(font);
    painter.setPen(model_.textTone().resolved(palette()));
    // drawText takes the baseline here, not the top. With a height of 28, an ascent of 11 and a
    // descent of 3 the baseline is at 18, which leaves 7 above and 7 below the line.
    painter.drawText(QPointF(title.left(), (height() + metrics.ascent() - metrics.descent()) / 2), text());
}

void AutomationConsoleCapsuleButton::enterEvent(QEnterEvent* event) {
    // Recorded for a disabled button too; fillTone tests the disabled state first, so hovering
    // doesn't brighten it.
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AutomationConsoleCapsuleButton::leaveEvent(QEvent* event) {
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mireluneoverlays
