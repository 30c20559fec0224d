#pragma once

#include <scoutlane/TextSegment.h>

#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <string>
#include <vector>

class QPainter;

namespace scoutlane {

// A label drawn as the segments of splitText: matched runs bold on a yellow, rounded highlight.
// The runs follow each other as one text does, so a name reads whole; a highlight reaches
// `highlightPadding` beyond its run on both sides, behind its neighbours' edges.
class HighlightedText : public QWidget {
public:
    static constexpr double highlightPadding = 2;
    static constexpr double highlightRadius = 3;
    static constexpr double highlightOpacity = 0.35;

    // One segment's place, its text starting at x = 0.
    struct SegmentBox {
        QRectF text;
        QRectF highlight;  // empty for an unmatched segment

        friend bool operator==(const SegmentBox&, const SegmentBox&) = default;
    };
    static std::vector<SegmentBox> layout(const std::vector<TextSegment>& segments, const platform::ui::FontSpec& font);
    // Draws the segments with their text starting at `origin` (top-left of the line); unmatched
    // runs in `baseColor`, matched ones in `matchColor`. Gives the x where the text ends.
    static double draw(QPainter& painter, const std::vector<TextSegment>& segments, const platform::ui::FontSpec& font,
                       QPointF origin, const QColor& baseColor, const QColor& matchColor);

    HighlightedText(std::string text, std::vector<std::string> terms, platform::ui::FontSpec font, QColor baseColor,
                    QWidget* parent = nullptr);

    const std::vector<TextSegment>& segments() const { return segments_; }
    // The segments' places in the widget; the text starts after room for a leading highlight.
    std::vector<SegmentBox> segmentBoxes() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF textOrigin() const;

    std::vector<TextSegment> segments_;
    platform::ui::FontSpec font_;
    QColor baseColor_;
};

}  // namespace scoutlane
