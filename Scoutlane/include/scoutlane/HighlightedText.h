#pragma once

#include <scoutlane/TextSegment.h>

#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <string>
#include <vector>

namespace scoutlane {

// A label drawn as the segments of splitText: matched runs bold on a yellow, rounded highlight.
class HighlightedText : public QWidget {
public:
    static constexpr double innerPadding = 2;  // between a matched run and its highlight's edge
    static constexpr double outerPadding = 1;  // outside the highlight
    static constexpr double highlightRadius = 3;
    static constexpr double highlightOpacity = 0.35;

    HighlightedText(std::string text, std::vector<std::string> terms, platform::ui::FontSpec font, QColor baseColor,
                    QWidget* parent = nullptr);

    const std::vector<TextSegment>& segments() const { return segments_; }
    // Each segment's box in the widget, left to right; a matched box includes its highlight.
    std::vector<QRectF> segmentBoxes() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ui::FontSpec fontOf(const TextSegment& segment) const;
    double boxWidth(const TextSegment& segment) const;

    std::vector<TextSegment> segments_;
    platform::ui::FontSpec font_;
    QColor baseColor_;
};

}  // namespace scoutlane
