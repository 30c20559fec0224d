/*
 * Paints option tiles, colour dots and text chips. The two tile buttons share paintTile and
 * tileSize, which know them only as widgets and so read the title from the tileTitle property set
 * in each constructor. A click writes the button's value to its selection binding and then
 * repaints, and the selected look is worked out anew at each paint.
 */
#include <platform/ui/OptionButtons.h>

#include "QtText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QPainter>

namespace platform::ui {

namespace {

constexpr double symbolSize = 22;

// A rounded tile with a symbol above a title, accented while selected.
void paintTile(QWidget& widget, const std::string& symbol, bool selected, bool pressed) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(widget.rect()).adjusted(1, 1, -1, -1);
    const QPainterPath tile = Paint::roundedRect(bounds, 10);
    const QPalette& colors = widget.palette();
    // Pressing deepens the fill of an unselected tile only; a selected one looks the same while
    // held down.
    painter.fillPath(tile, selected ? Paint::blue(0.22) : Paint::ink(colors, pressed ? 0.12 : 0.06));
    Paint::strokeInside(painter, tile, selected ? Paint::blue() : Paint::ink(colors, 0.12), selected ? 2 : 1);
    Icons::draw(painter, symbol, QRectF(bounds.center().x() - symbolSize / 2, bounds.top() + 10, symbolSize, symbolSize),
                selected ? Paint::blue() : Paint::ink(colors, 0.85), mediumWeight);
    painter.setPen(Paint::ink(colors, selected ? 1 : 0.8));
    // The symbol ends 10 + 22 = 32 below the top and the title starts at 36. In a tile 72 high,
    // bounds is 70 high, which leaves the title 70 - 22 - 18 = 30 and a margin of 4 below it.
    painter.drawText(QRectF(bounds.left() + 4, bounds.top() + 14 + symbolSize, bounds.width() - 8, bounds.height() - symbolSize - 18),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, widget.property("tileTitle").toString());
}

QSize tileSize(const QWidget& widget) {
    const int text = widget.fontMetrics().horizontalAdvance(widget.property("tileTitle").toString());
    // A title 40 wide gets the minimum of 88, one 100 wide gets 124. Of the 24 added, paintTile
    // uses 10 for its insets, so a title on one line has 14 to spare.
    return {std::max(88, text + 24), 72};
}

}  // namespace

SettingsOptionButton::SettingsOptionButton(std::string rawValue, std::string symbol, std::string title, Binding<std::string> selection,
                                           QWidget* parent)
    : QAbstractButton(parent), rawValue_(std::move(rawValue)), symbol_(std::move(symbol)), selection_(std::move(selection)) {
    // The property name must match the one paintTile and tileSize read, or the tile is drawn and
    // measured without a title.
    setProperty("tileTitle", qText(title));
    setAccessibleName(qText(title));
    connect(this, &QAbstractButton::clicked, this, [this] {
        selection_.set(rawValue_);
        update();
    });
}

QSize SettingsOptionButton::sizeHint() const { return tileSize(*this); }
void SettingsOptionButton::paintEvent(QPaintEvent*) { paintTile(*this, symbol_, isSelected(), isDown()); }

ThemeOptionButton::ThemeOptionButton(std::string tag, std::string symbol, std::string label, Binding<std::string> selection,
                                     std::function<void(const std::string&)> action, QWidget* parent)
    : QAbstractButton(parent), tag_(std::move(tag)), symbol_(std::move(symbol)), selection_(std::move(selection)), action_(std::move(action)) {
    setProperty("tileTitle", qText(label));
    setAccessibleName(qText(label));
    connect(this, &QAbstractButton::clicked, this, [this] {
        selection_.set(tag_);
        // Runs after the binding has been written; an empty action is skipped, which makes it
        // optional.
        if (action_) action_(tag_);
        update();
    });
}

QSize ThemeOptionButton::sizeHint() const { return tileSize(*this); }
void ThemeOptionButton::paintEvent(QPaintEvent*) { paintTile(*this, symbol_, isSelected(), isDown()); }

ColorPickerDotView::ColorPickerDotView(QColor color, std::string name, std::string currentName, QWidget* parent)
    : QWidget(parent), color_(color), name_(std::move(name)), currentName_(std::move(currentName)) {
    setAccessibleName(qText(name_));
}

void ColorPickerDotView::setCurrentName(std::string name) {
    // Each dot holds its own copy of the current name, so a change has to be passed to each of
    // them.
    currentName_ = std::move(name);
    update();
}

void ColorPickerDotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // The dot sits 6 inside the widget whether selected or not, so selecting adds a ring without
    // resizing it. At 28 wide the dot is 16 across and the ring 24, and its pen of 2 leaves a gap
    // of 3 between them.
    painter.drawEllipse(bounds.adjusted(4, 4, -4, -4));
    if (isSelected()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Paint::white(0.9), 2));
        painter.drawEllipse(bounds);
    }
}

Chip::Chip(std::string text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    setAccessibleName(qText(text_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Chip::sizeHint() const {
    QFont font = this->font();
    // paintEvent scales the font by the same factor; the two must agree, since the fixed size
    // policy gives the text no more room than is measured here.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    const QFontMetrics metrics(font);
    // Leaves 8 on each side of the text and 3 above and below it.
    return {metrics.horizontalAdvance(qText(text_)) + 16, metrics.height() + 6};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath capsule = Paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The system green is too light for text on a light page; there a deeper green keeps 4.5:1.
    const bool darkWindow = !Paint::isLight(palette());
    QColor green = darkWindow ? Paint::green() : QColor(16, 100, 40);
    // Fill and edge are translucent copies; green itself stays opaque for the text.
    QColor fill = green, edge = green;
    fill.setAlphaF(darkWindow ? 0.18f : 0.10f);
    edge.setAlphaF(0.5f);
    painter.fillPath(capsule, fill);
    // A stroke of 1 centred on a path inset by 0.5 just reaches the widget's edge without being
    // clipped.
    Paint::strokeCentred(painter, capsule, edge, 1);
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    painter.setPen(green);
    painter.drawText(rect(), Qt::AlignCenter, qText(text_));
}

}  // namespace platform::ui
