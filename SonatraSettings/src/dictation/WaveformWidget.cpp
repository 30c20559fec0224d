/*
 * Paints a WaveformView as a centred row of bars with a playhead over it. setView stores the view
 * and asks for a repaint when it differs; paintEvent derives the bars from the current width, so
 * resizing needs no stored layout.
 */
#include <sonatrasettings/dictation/WaveformWidget.h>

#include "DebuggerColors.h"

#include <platform/ui/Paint.h>

#include <QPainter>

#include <algorithm>

namespace sonatrasettings {

WaveformWidget::WaveformWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WaveformWidget::setView(WaveformView view) {
    if (view == view_) return;
    view_ = std::move(view);
    update();
}

void WaveformWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const auto values = view_.getDisplayedAmplitudes(w);
    const QColor fill = view_.isRecording ? DebuggerColors::red(palette()) : DebuggerColors::accent(palette());
    // Four pixels per bar, less the gap after the last one, so 25 bars take 100 minus barSpacing.
    const double rowWidth = values.empty() ? 0 : static_cast<double>(values.size()) * 4 - WaveformView::barSpacing;
    double x = (w - rowWidth) / 2;
    for (const float value : values) {
        // The minimum keeps silent samples visible as short bars.
        const double barHeight = std::max(h * value, WaveformView::minimumBarHeight);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(x, (h - barHeight) / 2, WaveformView::barWidth, barHeight), 1), fill);
        x += WaveformView::barWidth + WaveformView::barSpacing;
    }
    if (const auto offset = view_.playheadOffset(w)) {
        // The offset runs over the full widget width, not the centred row of bars.
        const QPainterPath playhead = platform::ui::Paint::roundedRect(QRectF(*offset, 0, 2, h), 1);
        platform::ui::Paint::drawShadow(painter, playhead, {platform::ui::Paint::blue(0.5), 1, {}});
        painter.fillPath(playhead, platform::ui::Paint::blue());
    }
}

}  // namespace sonatrasettings
