/*
 * Measures text through Qt's font metrics, behind a shared measurer that can be replaced. Each
 * measurement first turns the requested font into a QFont at the screen's density, then rounds the
 * result up, so that a box of that size is not a fraction too small.
 */
#include <platform/ui/TextMeasurer.h>

#include "QtText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::ui {

namespace {

// Returned by reference so that setShared() can assign through it; null selects the Qt measurer.
const TextMeasurer*& installed() {
    static const TextMeasurer* measurer = nullptr;
    return measurer;
}

double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

const TextMeasurer& TextMeasurer::shared() {
    static const QtTextMeasurer qt;
    return installed() ? *installed() : qt;
}

// Only the pointer is kept, so a measurer must stay alive while it is installed.
void TextMeasurer::setShared(const TextMeasurer* measurer) { installed() = measurer; }

QFont qFont(const FontSpec& requested) {
    QFont font = requested.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    if (!requested.monospaced && !requested.family.empty() && requested.family != "System") font.setFamily(QString::fromStdString(requested.family));
    // Sizes are in pixels, and the density cancels out: 16 at 96 dpi becomes 12 points.
    font.setPointSizeF(requested.size * 72.0 / logicalDpi());
    font.setWeight(QFont::Weight(requested.weight));
    return font;
}

double QtTextMeasurer::width(std::string_view text, const FontSpec& font) const {
    return std::ceil(QFontMetricsF(qFont(font)).horizontalAdvance(qText(text)));
}

double QtTextMeasurer::lineHeight(const FontSpec& font) const {
    const QFontMetricsF metrics(qFont(font));
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

double QtTextMeasurer::wrappedHeight(std::string_view text, const FontSpec& font, double width) const {
    // The height of 1e6 leaves room for the text to wrap freely, so only the width limits it.
    const QRectF bounds = QFontMetricsF(qFont(font)).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, qText(text));
    return std::ceil(bounds.height());
}

bool QtTextMeasurer::hasFamily(std::string_view family) const {
    return family.empty() || family == "System" || QFontDatabase::hasFamily(qText(family));
}

}  // namespace platform::ui
