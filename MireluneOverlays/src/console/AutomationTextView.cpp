#include "AutomationTextView.h"

#include "AutomationConsoleText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

AutomationTextView::AutomationTextView(platform::ui::FontSpec font, AutomationConsoleTone tone, int maxLines, QWidget* parent)
    : QWidget(parent), font_(std::move(font)), tone_(tone), maxLines_(maxLines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AutomationTextView::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(consoleText(text));
    updateGeometry();
    update();
}

void AutomationTextView::setFont(const platform::ui::FontSpec& font) {
    if (font == font_) return;
    font_ = font;
    updateGeometry();
    update();
}

void AutomationTextView::setTone(const AutomationConsoleTone& tone) {
    tone_ = tone;
    update();
}

int AutomationTextView::shownLineCount() const {
    return int(AutomationWrappedText::make(consoleText(text_), platform::ui::qFont(font_), contentsRect().width(), maxLines_).lines.size());
}

int AutomationTextView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const double textWidth = width - margins.left() - margins.right();
    return int(std::ceil(AutomationWrappedText::make(consoleText(text_), platform::ui::qFont(font_), textWidth, maxLines_).height())) + margins.top() +
           margins.bottom();
}

QSize AutomationTextView::sizeHint() const {
    const QFont font = platform::ui::qFont(font_);
    const auto oneLine = AutomationWrappedText::make(consoleText(text_), font, 1e6, maxLines_);
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(oneLine.width)), int(std::ceil(oneLine.height()))).grownBy(margins);
}

QSize AutomationTextView::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

void AutomationTextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (height() != heightForWidth(width())) updateGeometry();
}

void AutomationTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = platform::ui::qFont(font_);
    const QRect area = contentsRect();
    AutomationWrappedText::make(consoleText(text_), font, area.width(), maxLines_).draw(painter, area.topLeft(), font, tone_.resolved(palette()));
}

}  // namespace mireluneoverlays
