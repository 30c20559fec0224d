/*
 * Draws a capsule button with an optional symbol before its title, filled with the palette's
 * Highlight when prominent and with a faint tint of the text colour otherwise. sizeHint and
 * paintEvent measure with the same font and gap, so a change in one needs the same change in the
 * other. The fixed size policy holds the button at its hint.
 */
#include <platform/ui/GlassButton.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace platform::ui {

namespace {

constexpr double glassHorizontalPadding = 10;
constexpr double glassVerticalPadding = 4;
constexpr double glassSymbolGap = 4;

}  // namespace

GlassButton::GlassButton(Look look, std::string title, std::string symbol, FontSpec font, QWidget* parent)
    : QAbstractButton(parent), look_(look), symbol_(std::move(symbol)), font_(std::move(font)) {
    setText(QString::fromStdString(title));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassButton::sizeHint() const {
    const QFontMetricsF metrics(qFont(font_));
    double width = metrics.horizontalAdvance(text()) + 2 * glassHorizontalPadding;
    // The symbol gets a slot one line height wide. With a line height of 16 and 50 of text, the
    // width is 50 + 20 + 16 + 4 = 90 and the height 16 + 8 = 24.
    if (!symbol_.empty()) width += metrics.height() + glassSymbolGap;
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * glassVerticalPadding))};
}

void GlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a unit keeps the edge, stroked centred on this path, inside the widget.
    const QPainterPath shape = Paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const bool prominent = look_ == Look::prominentGlass;
    QColor label = palette().color(prominent ? QPalette::HighlightedText : QPalette::ButtonText);
    if (prominent) {
        QColor accent = palette().color(QPalette::Highlight);
        if (isDown()) accent = accent.darker(115);
        painter.fillPath(shape, accent);
    } else {
        // The material is dark; over a light window it is kept faint so the label stays readable.
        const bool darkWindow = colorScheme(palette()) == ColorScheme::dark;
        if (darkWindow) Paint::fillUltraThinMaterial(painter, shape);
        QColor tint = palette().color(QPalette::WindowText);
        tint.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.fillPath(shape, tint);
        QColor edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.15f);
        Paint::strokeCentred(painter, shape, edge, 0.5);
    }
    // Only the label fades when disabled, symbol and text together; the fill keeps its strength.
    if (!isEnabled()) label.setAlphaF(0.45f);
    const QFont font = qFont(font_);
    const QFontMetricsF metrics(font);
    const double symbolWidth = symbol_.empty() ? 0 : metrics.height() + glassSymbolGap;
    const double contentWidth = symbolWidth + metrics.horizontalAdvance(text());
    // Symbol and title are centred as one group. Without a symbol, symbolWidth is 0 and the title
    // alone is centred.
    double x = (width() - contentWidth) / 2;
    if (!symbol_.empty()) {
        // Slightly smaller than its slot: at a line height of 20 the symbol is 18 wide, which
        // leaves 2 + 4 = 6 before the title.
        const double edge = metrics.height() * 0.9;
        Icons::draw(painter, symbol_, QRectF(x, (height() - edge) / 2, edge, edge), label, font_.weight);
        x += symbolWidth;
    }
    painter.setFont(font);
    painter.setPen(label);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace platform::ui
