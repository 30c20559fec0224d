/*
 * Builds the plain widgets that settings sections are laid out with: headers, rows and notes with
 * an icon tile, dividers and the card around them. The free functions return new widgets without a
 * parent, so the caller takes them over by adding them to a layout or giving them a parent. The
 * tile, the divider and the card look up their tints while painting and store no colour.
 * discardLayout is the counterpart that empties a layout before it is filled again.
 */
#include "SpeechModelCards.h"

#include "../providers/ProviderViewKit.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings::speechmodelcards {

using namespace providerviews;
using platform::ui::FontSpec;
namespace Colors = platform::ui::SemanticColors;

namespace {

// The 26-point tile behind a row's symbol.
class IconTile final : public QWidget {
public:
    IconTile(std::string icon, double symbolSize, int weight) : icon_(std::move(icon)), symbolSize_(symbolSize), weight_(weight) { setFixedSize(26, 26); }
    const std::string& icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(rect(), 8), Colors::primary(*this, 0.035));
        // Centres the symbol in the tile: a symbol of 14 gets an inset of (26 - 14) / 2 = 6 on
        // each side, one of 13 gets 6.5.
        const double inset = (26 - symbolSize_) / 2;
        platform::ui::Icons::draw(painter, icon_, QRectF(inset, inset, symbolSize_, symbolSize_), Colors::secondary(*this), weight_);
    }

private:
    std::string icon_;
    double symbolSize_;
    int weight_;
};

class Divider final : public QWidget {
public:
    Divider() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Widget sizes are whole numbers, so the widget is 1 high and only its upper half is
        // filled to get the thinner line.
        painter.fillRect(QRectF(0, 0, width(), 0.5), Colors::primary(*this, 0.045));
    }
};

}  // namespace

QWidget* sectionHeader(const std::string& title, const std::optional<std::string>& subtitle) {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    column->addWidget(textLabel(title, FontSpec::system(11, platform::ui::semiboldWeight), TextStyle::secondary));
    if (subtitle) column->addWidget(textLabel(*subtitle, FontSpec::system(12), TextStyle::secondary, true));
    return header;
}

QWidget* settingsRow(const std::string& icon, const std::string& title, const std::string& subtitle, QWidget* trailing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(new IconTile(icon, 14, platform::ui::regularWeight), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, FontSpec::system(13)));
    texts->addWidget(textLabel(subtitle, FontSpec::system(11), TextStyle::secondary, true));
    // The stretch gives the texts all the spare width, which keeps the trailing control at the far
    // end of the row. Adding `trailing` to the layout also makes it a child of the row, which then
    // deletes it.
    line->addLayout(texts, 1);
    line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

QWidget* noteRow(const std::string& icon, const std::string& message) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    // Aligned to the top, unlike the tile in settingsRow, so that it stays beside the first line
    // when the message wraps.
    line->addWidget(new IconTile(icon, 13, platform::ui::semiboldWeight), 0, Qt::AlignTop);
    line->addWidget(textLabel(message, FontSpec::system(11), TextStyle::secondary, true), 1);
    return row;
}

QWidget* sectionDivider() { return new Divider; }

// The layout is installed on the card itself, so widgets added through rows() become children of
// the card and are deleted with it.
Card::Card() : rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(16, 16, 16, 16);
    rows_->setSpacing(12);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is 0.5 wide and centred on the path, so it reaches 0.25 beyond it. The inset of
    // 0.25 keeps that outer half inside the widget, where it is not clipped.
    const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius);
    painter.fillPath(shape, Colors::primary(*this, fillOpacity));
    platform::ui::Paint::strokeCentred(painter, shape, Colors::primary(*this, borderOpacity), 0.5);
}

void discardLayout(QLayout& layout) {
    // takeAt hands over the item and moves the others down, so index 0 is taken until the layout
    // is empty and null ends the loop.
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion waits for the event loop, so a widget whose own signal handler led here
            // stays valid until that handler has returned.
            widget->deleteLater();
        }
        // Deleting an item frees a nested layout but not the widgets placed in it, so those are
        // discarded first.
        if (QLayout* child = item->layout()) discardLayout(*child);
        delete item;
    }
}

}  // namespace sonatrasettings::speechmodelcards
