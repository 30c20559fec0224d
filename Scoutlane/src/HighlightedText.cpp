#include <scoutlane/HighlightedText.h>

#include <platform/ui/Paint.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scoutlane {

HighlightedText::HighlightedText(std::string text, std::vector<std::string> terms, platform::ui::FontSpec font,
                                 QColor baseColor, QWidget* parent)
    : QWidget(parent), segments_(splitText(text, terms)), font_(std::move(font)), baseColor_(baseColor) {}

platform::ui::FontSpec HighlightedText::fontOf(const TextSegment& segment) const {
    auto font = font_;
    if (segment.isMatch) font.weight = platform::ui::boldWeight;
    return font;
}

double HighlightedText::boxWidth(const TextSegment& segment) const {
    const double textWidth = platform::ui::TextMeasurer::shared().width(segment.text, fontOf(segment));
    return segment.isMatch ? textWidth + 2 * (innerPadding + outerPadding) : textWidth;
}

std::vector<QRectF> HighlightedText::segmentBoxes() const {
    std::vector<QRectF> boxes;
    const double lineHeight = platform::ui::TextMeasurer::shared().lineHeight(font_);
    const double top = std::max(0.0, (height() - lineHeight) / 2);
    double x = 0;
    for (const auto& segment : segments_) {
        const double width = boxWidth(segment);
        boxes.emplace_back(x, top, width, lineHeight);
        x += width;
    }
    return boxes;
}

QSize HighlightedText::sizeHint() const {
    double width = 0;
    for (const auto& segment : segments_) width += boxWidth(segment);
    const double lineHeight = platform::ui::TextMeasurer::shared().lineHeight(font_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(lineHeight))};
}

void HighlightedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto boxes = segmentBoxes();
    const QColor primary = palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const auto& segment = segments_[i];
        QRectF textBox = boxes[i];
        if (segment.isMatch) {
            const QRectF highlight = boxes[i].adjusted(outerPadding, 0, -outerPadding, 0);
            painter.fillPath(platform::ui::Paint::roundedRect(highlight, highlightRadius),
                             platform::ui::Paint::yellow(highlightOpacity));
            textBox = highlight.adjusted(innerPadding, 0, -innerPadding, 0);
        }
        painter.setFont(platform::ui::qFont(fontOf(segment)));
        painter.setPen(segment.isMatch ? primary : baseColor_);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(segment.text));
    }
}

}  // namespace scoutlane
