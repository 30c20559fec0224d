#include <mirelunefeature/popover/MacGlassButtonStyle.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

namespace mirelunefeature {

namespace {

using namespace platform::ui;

constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 6;
constexpr int symbolSide = 12;
constexpr int symbolGap = 5;
// The blue that prominent glass is tinted with; white text on it stays above 4.5:1.
const QColor glassBlue(0x0a, 0x5c, 0xd6, 235);

QFont labelFont() { return qFont(FontSpec::system(11, mediumWeight)); }

}  // namespace

MacGlassButtonStyle::MacGlassButtonStyle(bool prominent, const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent), symbol_(symbol), scale_(1.0, [this](const double&) { update(); }) {
    setText(title);
    setFont(labelFont());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { scale_.animate(pressedScale, Animation::easeOut(0.15)); });
    connect(this, &QAbstractButton::released, this, [this] { scale_.animate(1.0, Animation::easeOut(0.15)); });
}

QSize MacGlassButtonStyle::sizeHint() const {
    const QFontMetrics metrics(font());
    const int symbolWidth = symbol_.isEmpty() ? 0 : symbolSide + symbolGap;
    return QSize(metrics.horizontalAdvance(text()) + symbolWidth + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
}

void MacGlassButtonStyle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.translate(bounds.center());
    painter.scale(scale(), scale());
    painter.translate(-bounds.center());
    const QPainterPath shape = Paint::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius);
    Paint::fillUltraThinMaterial(painter, shape);
    if (prominent_) painter.fillPath(shape, glassBlue);
    Paint::strokeInside(painter, shape, Paint::white(0.18), 1);

    const QColor ink = prominent_ ? QColor(Qt::white) : Paint::ink(palette());
    const QFontMetrics metrics(font());
    const int symbolWidth = symbol_.isEmpty() ? 0 : symbolSide + symbolGap;
    const int available = int(bounds.width()) - 2 * horizontalPadding - symbolWidth;
    const QString label = metrics.elidedText(text(), Qt::ElideRight, std::max(available, 0));
    const double contentWidth = symbolWidth + metrics.horizontalAdvance(label);
    double x = bounds.center().x() - contentWidth / 2;
    if (!symbol_.isEmpty()) {
        Icons::draw(painter, symbol_.toStdString(), QRectF(x, bounds.center().y() - symbolSide / 2.0, symbolSide, symbolSide), ink);
        x += symbolWidth;
    }
    painter.setPen(ink);
    painter.drawText(QRectF(x, bounds.top(), contentWidth, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

}  // namespace mirelunefeature
