/*
 * Draws a rounded chip holding a model's name, with a cloud or drive icon in front when the
 * model's source is known. The size hint, the fitting of the name and the painting all work from
 * the same left text edge and padding, so they have to change together. When the layout gives less
 * width than the hint, painting first shrinks the font and only then cuts the middle out of the
 * name. The fitted text is worked out afresh at every paint and is not stored.
 */
#include <sonatrasettings/debugger/DebugModelChip.h>

#include "DebuggerColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {
namespace {

constexpr int chipIconSize = 11;
constexpr int chipSpacing = 5;
constexpr int chipPadding = 7;
constexpr double chipPointSize = 10;
constexpr double smallestScale = 0.82;

QFont debugChipFont(double pointSize = chipPointSize) {
    QFont font;
    font.setPointSizeF(pointSize);
    return font;
}

// Whole pixels, rounded up, so that a chip at its size hint never cuts its name.
int textWidth(const QString& text, const QFont& font, const QWidget& widget) {
    return int(std::ceil(QFontMetricsF(font, &widget).horizontalAdvance(text)));
}

}  // namespace

// The parameter has been moved from by the time the name is built, so name_ reads the member,
// which relies on metadata_ being declared before name_.
DebugModelChip::DebugModelChip(DebugModelMetadata metadata, bool showsParenthesizedName, QWidget* parent)
    : QWidget(parent), metadata_(std::move(metadata)), name_(QString::fromStdString(debugModelChipName(metadata_, showsParenthesizedName))) {
    setAccessibleName(QString::fromStdString(debugModelChipAccessibilityLabel(metadata_)));
    // Maximum lets the layout squeeze the chip below its hint, down to the minimum width, but
    // never stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumWidth(40);
}

int DebugModelChip::textLeft() const { return chipPadding + (metadata_.source ? chipIconSize + chipSpacing : 0); }

QSize DebugModelChip::sizeHint() const {
    const QFontMetricsF metrics(debugChipFont(), this);
    return {textLeft() + textWidth(name_, debugChipFont(), *this) + chipPadding, 4 + int(std::ceil(metrics.height())) + 4};
}

// At the hinted width the room equals the full text width, so the name is shown whole at the
// normal size. With an icon the text starts at 7 + 11 + 5 = 23, so a chip 100 wide leaves a room
// of 70.
DebugModelChip::ShownName DebugModelChip::shownName() const {
    const int room = width() - textLeft() - chipPadding;
    const int full = textWidth(name_, debugChipFont(), *this);
    if (full <= room) return {name_, chipPointSize};
    // Text does not narrow in proportion to its size, so the size steps down from the proportional
    // one until the name fits.
    const double smallest = chipPointSize * smallestScale;
    // With a room of 70 and a full width of 80 the search starts at 8.75 points and goes down by
    // 0.1 to no less than 8.2. A full width of 100 would ask for 7 points, is held at 8.2 and gets
    // one try.
    for (double pointSize = chipPointSize * std::max(smallestScale, double(room) / full); pointSize >= smallest; pointSize -= 0.1)
        if (textWidth(name_, debugChipFont(pointSize), *this) <= room) return {name_, pointSize};
    return {QFontMetricsF(debugChipFont(smallest), this).elidedText(name_, Qt::ElideMiddle, room), smallest};
}

void DebugModelChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::capsule(rect()), DebuggerColors::faint(palette(), 0.045));
    if (metadata_.source) {
        const bool cloud = *metadata_.source == DebugModelSource::cloud;
        platform::ui::Icons::draw(painter, cloud ? "cloud" : "internaldrive",
                                  QRectF(chipPadding, (height() - chipIconSize) / 2.0, chipIconSize, chipIconSize),
                                  cloud ? DebuggerColors::accent(palette()) : DebuggerColors::secondary(palette()));
    }
    const ShownName shown = shownName();
    painter.setFont(debugChipFont(shown.pointSize));
    painter.setPen(DebuggerColors::secondary(palette()));
    painter.drawText(QRect(textLeft(), 0, width() - textLeft(), height()), Qt::AlignVCenter | Qt::AlignLeft, shown.text);
}

}  // namespace sonatrasettings
