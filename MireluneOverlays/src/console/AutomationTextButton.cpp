#include "AutomationTextButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

AutomationTextButton::AutomationTextButton(const QString& title, platform::ui::FontSpec font, AutomationConsoleTone tone, QWidget* parent)
    : QAbstractButton(parent), font_(std::move(font)), tone_(tone) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AutomationTextButton::setLook(const platform::ui::FontSpec& font, const AutomationConsoleTone& tone) {
    font_ = font;
    tone_ = tone;
    updateGeometry();
    update();
}

QSize AutomationTextButton::sizeHint() const {
    const QFontMetricsF metrics(platform::ui::qFont(font_));
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.lineSpacing()))};
}

void AutomationTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = platform::ui::qFont(font_);
    painter.setFont(font);
    painter.setPen(tone_.resolved(palette()));
    painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), text());
}

}  // namespace mireluneoverlays
