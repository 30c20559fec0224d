#include "SegmentButton.h"

#include <platform/ui/Paint.h>

#include <QPainter>

namespace sonatrasettings {

namespace {

constexpr int titlePadding = 12;
constexpr int verticalPadding = 5;

}  // namespace

SegmentButton::SegmentButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize SegmentButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * titlePadding, metrics.height() + 2 * verticalPadding};
}

void SegmentButton::paintEvent(QPaintEvent*) {
    using platform::ui::Paint::mixed;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QPalette& colors = palette();
    const QColor window = colors.color(QPalette::Window);
    const QColor ink = colors.color(QPalette::WindowText);
    const QColor fill = isChecked() ? colors.color(QPalette::Highlight) : isDown() ? mixed(ink, window, 0.15) : window;
    // The chosen segment stands out 3:1 from the others in either appearance; their outline does
    // from the window.
    painter.setPen(QPen(isChecked() ? fill : mixed(ink, window, 0.55), 1));
    painter.setBrush(fill);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(isChecked() ? colors.color(QPalette::HighlightedText) : ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus() && !isChecked()) {
        painter.setPen(QPen(colors.color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

}  // namespace sonatrasettings
