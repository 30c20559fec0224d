/*
 * Draws one line of text with a bright band sweeping across it while the widget is shown. phase_
 * holds the position of the sweep: showEvent starts an endless animation, and each step repaints
 * the widget. paintEvent draws the plain text first and then lays a highlighted copy of the same
 * glyphs over it, masked so that it shows only where the band is.
 */
#include <mireluneoverlays/console/AutomationConsoleShimmerText.h>

#include "AutomationConsoleText.h"

#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

// Scales the alpha the colour already has instead of replacing it: 0.8 faded by 0.15 becomes 0.12.
QColor faded(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

}  // namespace

AutomationConsoleShimmerText::AutomationConsoleShimmerText(std::string text, platform::ui::FontSpec font, QColor baseColor, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(std::move(font)), baseColor_(baseColor), phase_(startPhase, [this](const double&) { update(); }) {
    setAccessibleName(consoleText(text_));
}

void AutomationConsoleShimmerText::setText(std::string text) {
    // The same text again needs no new layout or repaint.
    if (text == text_) return;
    text_ = std::move(text);
    setAccessibleName(consoleText(text_));
    updateGeometry();
    update();
}

void AutomationConsoleShimmerText::setLook(platform::ui::FontSpec font, QColor baseColor) {
    font_ = std::move(font);
    baseColor_ = baseColor;
    updateGeometry();
    update();
}

// Returns the band's left edge and its width. For a width of 100 the band is 42 wide and starts at
// -21 for phase 0, at 50 for phase 0.5 and at 121, past the text, for phase 1. The minimum width
// of 1 keeps the band from collapsing to nothing.
std::pair<double, double> AutomationConsoleShimmerText::band(double width, double phase) {
    const double w = std::max(width, 1.0);
    const double b = 0.42 * w;
    return {(w + b) * phase - b / 2, b};
}

QSize AutomationConsoleShimmerText::sizeHint() const {
    const QFontMetricsF metrics(platform::ui::qFont(font_));
    return {int(std::ceil(metrics.horizontalAdvance(consoleText(text_)))), int(std::ceil(metrics.lineSpacing()))};
}

void AutomationConsoleShimmerText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show starts the sweep from the beginning, wherever it stood before.
    phase_.set(startPhase);
    phase_.animate(endPhase, platform::ui::Animation::linear(1.55).repeatForever(false));
}

void AutomationConsoleShimmerText::hideEvent(QHideEvent* event) {
    phase_.set(startPhase);
    QWidget::hideEvent(event);
}

void AutomationConsoleShimmerText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = platform::ui::qFont(font_);
    const QFontMetricsF metrics(font);
    // Shortened to the actual width, which can be less than the size hint.
    const QString text = metrics.elidedText(consoleText(text_), Qt::ElideRight, width());
    const QPointF origin(0, (height() + metrics.ascent() - metrics.descent()) / 2);
    painter.setFont(font);
    painter.setPen(baseColor_);
    painter.drawText(origin, text);

    const double ratio = devicePixelRatioF();
    // Sized in device pixels, so the highlight is as sharp as the text: a width of 100 at a ratio
    // of 1.5 needs 150 pixels. Setting the ratio on the image lets the drawing below go on in
    // widget coordinates.
    QImage overlay(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))), QImage::Format_ARGB32_Premultiplied);
    overlay.setDevicePixelRatio(ratio);
    // A new QImage has undefined content, so it has to be cleared before anything is blended into
    // it.
    overlay.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is masked and drawn.
        QPainter layer(&overlay);
        layer.setRenderHint(QPainter::TextAntialiasing);
        QPainterPath glyphs;
        // Uses the same origin, font and shortened text as the plain drawing, so the highlight
        // falls on the same letters.
        glyphs.addText(origin, font, text);
        platform::ui::Paint::fillLinearGradient(layer, glyphs, {0, 0}, {double(width()), 0},
                                                {{0, faded(baseColor_, 0.15)}, {0.5, platform::ui::Paint::white(0.95)}, {1, faded(baseColor_, 0.15)}});
    }
    const auto [left, bandWidth] = band(width(), phase());
    // Masking the separate image leaves the plain text underneath at full strength; masking in the
    // widget would fade that too.
    platform::ui::Paint::applyLinearAlphaMask(overlay, {left, 0}, {left + bandWidth, 0},
                                              {{0, Qt::transparent}, {0.25, platform::ui::Paint::white(0.15)}, {0.5, Qt::white},
                                               {0.75, platform::ui::Paint::white(0.15)}, {1, Qt::transparent}});
    painter.drawImage(QPointF(0, 0), overlay);
}

}  // namespace mireluneoverlays
