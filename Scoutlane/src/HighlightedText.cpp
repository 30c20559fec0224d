/*
 * Draws a label whose matched runs are bold on a rounded yellow background. The text is split into
 * segments once, at construction; a layout step then places them end to end from x = 0, and
 * painting, the size hint and the reported boxes all build on that layout, shifted to the text
 * origin where needed. The drawing routine takes its segments, font and colours as arguments, so
 * it does not depend on a widget's stored text.
 */
#include <scoutlane/HighlightedText.h>

#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scoutlane {

namespace {

// Used for both measuring and drawing: bold text is usually wider, so measuring with another font
// would shift every run after a match.
platform::ui::FontSpec segmentFont(const TextSegment& segment, platform::ui::FontSpec font) {
    if (segment.isMatch) font.weight = platform::ui::boldWeight;
    return font;
}

}  // namespace

std::vector<HighlightedText::SegmentBox> HighlightedText::layout(const std::vector<TextSegment>& segments,
                                                                 const platform::ui::FontSpec& font) {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    // One line height, taken from the base font, serves all runs and keeps them on a common
    // vertical centre.
    const double lineHeight = measurer.lineHeight(font);
    std::vector<SegmentBox> boxes;
    double x = 0;
    for (const auto& segment : segments) {
        const QRectF text(x, 0, measurer.width(segment.text, segmentFont(segment, font)), lineHeight);
        // The highlight reaches past the letters on both sides without moving x. With a padding of
        // 2, a match from 30 to 50 is highlighted from 28 to 52, and the next run still starts at
        // 50.
        boxes.push_back({text, segment.isMatch ? text.adjusted(-highlightPadding, 0, highlightPadding, 0) : QRectF()});
        x = text.right();
    }
    return boxes;
}

double HighlightedText::draw(QPainter& painter, const std::vector<TextSegment>& segments,
                             const platform::ui::FontSpec& font, QPointF origin, const QColor& baseColor,
                             const QColor& matchColor) {
    const auto boxes = layout(segments, font);
    // Every highlight first, so none covers a neighbour's letters.
    for (const auto& box : boxes) {
        // Unmatched runs carry an empty rectangle in place of a highlight.
        if (box.highlight.isEmpty()) continue;
        painter.fillPath(platform::ui::Paint::roundedRect(box.highlight.translated(origin), highlightRadius),
                         platform::ui::Paint::yellow(highlightOpacity));
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        painter.setFont(platform::ui::qFont(segmentFont(segments[i], font)));
        painter.setPen(segments[i].isMatch ? matchColor : baseColor);
        // Each box is exactly as wide as its measured text, so clipping is off to keep overhanging
        // glyph edges from being cut.
        painter.drawText(boxes[i].text.translated(origin), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         QString::fromStdString(segments[i].text));
    }
    // The x where the last run's letters end, without its highlight padding; with no segments it
    // is the origin's x.
    return origin.x() + (boxes.empty() ? 0 : boxes.back().text.right());
}

HighlightedText::HighlightedText(std::string text, std::vector<std::string> terms, platform::ui::FontSpec font,
                                 QColor baseColor, QWidget* parent)
    : QWidget(parent), segments_(splitText(text, terms)), font_(std::move(font)), baseColor_(baseColor) {}

QPointF HighlightedText::textOrigin() const {
    const double lineHeight = platform::ui::TextMeasurer::shared().lineHeight(font_);
    // Starting one padding in leaves room for the highlight of a match at the very start. In a
    // widget lower than the line, the text begins at the top instead of above it.
    return {highlightPadding, std::max(0.0, (height() - lineHeight) / 2)};
}

std::vector<HighlightedText::SegmentBox> HighlightedText::segmentBoxes() const {
    auto boxes = layout(segments_, font_);
    const QPointF origin = textOrigin();
    for (auto& box : boxes) {
        box.text.translate(origin);
        if (!box.highlight.isEmpty()) box.highlight.translate(origin);
    }
    return boxes;
}

QSize HighlightedText::sizeHint() const {
    const auto boxes = layout(segments_, font_);
    // Room for a highlight at either end, counted whether or not the outer runs match, so the
    // width does not depend on where the match lies.
    const double width = (boxes.empty() ? 0 : boxes.back().text.right()) + 2 * highlightPadding;
    const double lineHeight = platform::ui::TextMeasurer::shared().lineHeight(font_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(lineHeight))};
}

void HighlightedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, segments_, font_, textOrigin(), baseColor_, platform::ui::SemanticColors::primary(*this));
}

}  // namespace scoutlane
