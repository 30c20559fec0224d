/*
 * Flows token boxes into lines that wrap at the given width, with the last subview treated as a
 * caret that follows the final token. sizeThatFits() measures the result and placeSubviews()
 * produces the frames. Both must use the same wrap test and rounded widths, or the measured size
 * would not match the lines placed.
 */
#include <mireluneoverlays/TranscriptionTokenFlowLayout.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mireluneoverlays {

using platform::Rect;
using platform::Size;

namespace {

// Token widths are whole points in the wrap test and in line widths.
double roundedWidth(const Size& size) { return std::ceil(size.width); }

// A token at the start of a line never wraps, so one wider than the line stays there and leaves no
// empty line before it. At x 60 with 100 available, a width of 40 fits and 41 wraps.
bool wraps(double x, double width, double available) { return x > 0 && x + width > available; }

}  // namespace

Size TranscriptionTokenFlowLayout::sizeThatFits(std::optional<double> proposedWidth, const std::vector<Size>& subviews) const {
    if (subviews.empty()) return {};
    // Without a proposed width nothing wraps and the result is the single-line size.
    const double available = proposedWidth ? *proposedWidth + wrapSlack : std::numeric_limits<double>::infinity();
    const Size& caret = subviews.back();
    double x = 0, lineHeight = 0, y = 0, widest = 0;
    for (std::size_t i = 0; i + 1 < subviews.size(); ++i) {
        const double w = roundedWidth(subviews[i]), h = std::ceil(subviews[i].height);
        if (wraps(x, w, available)) {
            // x already includes the spacing after the last token, which isn't part of the line's
            // width.
            widest = std::max(widest, x - spacing);
            y += lineHeight + lineSpacing;
            lineHeight = std::max(h, 0.0);
            x = 0;
        } else {
            lineHeight = std::max(lineHeight, h);
        }
        x += w + spacing;
    }
    const double lastLine = x > 0 ? x - spacing : 0;
    // The caret's gap applies only when a token stands before it. Tokens of 30 and 20 with spacing
    // 4, a caret of 2 and a gap of 1 measure 54 + 1 + 2 = 57.
    const double gap = x > 0 && lastLine > 0 ? caretSpacing : 0;
    return {std::max(widest, roundedWidth(caret) + gap + lastLine), y + std::max(lineHeight, std::ceil(caret.height))};
}

std::vector<Rect> TranscriptionTokenFlowLayout::placeSubviews(const Rect& bounds, const std::vector<Size>& subviews) const {
    std::vector<Rect> frames(subviews.size());
    if (subviews.empty()) return frames;
    const double available = bounds.size.width + wrapSlack;
    const std::size_t caretIndex = subviews.size() - 1;
    const Size& caret = subviews.back();

    // Starts with one empty row, so the caret has a line even when there are no tokens.
    std::vector<std::vector<std::size_t>> rows(1);
    double x = 0;
    for (std::size_t i = 0; i < caretIndex; ++i) {
        const double w = roundedWidth(subviews[i]);
        if (wraps(x, w, available)) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        x += w + spacing;
    }

    double y = bounds.minY();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const bool last = r + 1 == rows.size();
        double content = 0, lineHeight = 0;
        for (const std::size_t i : row) {
            content += roundedWidth(subviews[i]);
            lineHeight = std::max(lineHeight, subviews[i].height);
        }
        if (!row.empty()) content += spacing * double(row.size() - 1);
        double lineWidth = content;
        // The caret joins the last row without a wrap test, so it can reach past the available
        // width.
        if (last) {
            lineWidth = row.empty() ? roundedWidth(caret) : content + caretSpacing + roundedWidth(caret);
            lineHeight = row.empty() ? std::max(caret.height, 0.0) : std::max(lineHeight, caret.height);
        }
        double start = bounds.minX();
        // A centred line too wide for the bounds starts at the left edge.
        if (lineAlignment == TextAlignment::center) start += std::max((bounds.size.width - lineWidth) * 0.5, 0.0);
        if (lineAlignment == TextAlignment::trailing) start = bounds.maxX() - lineWidth;
        x = start;
        for (const std::size_t i : row) {
            frames[i] = {{x, y + (lineHeight - subviews[i].height) * 0.5}, subviews[i]};
            x += spacing + roundedWidth(subviews[i]);
        }
        if (last) {
            // Swaps the spacing left behind by the last token for the caret's own gap.
            const double caretX = row.empty() ? start : x - spacing + caretSpacing;
            frames[caretIndex] = {{caretX, y + (lineHeight - caret.height) * 0.5}, caret};
        }
        y += lineHeight + lineSpacing;
    }
    return frames;
}

}  // namespace mireluneoverlays
