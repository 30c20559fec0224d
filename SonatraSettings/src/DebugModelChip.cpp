/*
 * Draws a capsule with a model name and, if the source is known, an icon for cloud or local. The
 * constructor fixes the name and the accessible label. sizeHint() and paintEvent() repeat the same
 * margins, icon size and gap, so they must change together.
 */
#include <sonatrasettings/DebugModelChip.h>

#include "DebuggerColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QPainter>

namespace sonatrasettings {
namespace {

constexpr int chipIconSize = 11;
constexpr int chipSpacing = 5;

// Measuring and painting share this font; with two different ones the name could be cut short at
// its own preferred width.
QFont chipFont() {
    QFont font;
    font.setPointSize(10);
    return font;
}

}  // namespace

DebugModelChip::DebugModelChip(DebugModelMetadata metadata, bool showsParenthesizedName, QWidget* parent)
    : QWidget(parent), metadata_(std::move(metadata)), name_(QString::fromStdString(debugModelChipName(metadata_, showsParenthesizedName))) {
    setAccessibleName(QString::fromStdString(debugModelChipAccessibilityLabel(metadata_)));
    // The hint is the upper limit for the width; a tight layout may shrink the chip to 40.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumWidth(40);
}

QSize DebugModelChip::sizeHint() const {
    const QFontMetrics metrics(chipFont());
    const int icon = metadata_.source ? chipIconSize + chipSpacing : 0;
    // With an icon and a name 60 wide, the width is 7 + 16 + 60 + 7 = 90.
    return {7 + icon + metrics.horizontalAdvance(name_) + 7, 4 + metrics.height() + 4};
}

void DebugModelChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::capsule(rect()), DebuggerColors::faint(palette(), 0.045));
    int x = 7;
    if (metadata_.source) {
        const bool cloud = *metadata_.source == DebugModelSource::cloud;
        platform::ui::Icons::draw(painter, cloud ? "cloud" : "internaldrive", QRectF(x, (height() - chipIconSize) / 2.0, chipIconSize, chipIconSize),
                                  cloud ? DebuggerColors::accent(palette()) : DebuggerColors::secondary(palette()));
        x += chipIconSize + chipSpacing;
    }
    painter.setFont(chipFont());
    painter.setPen(DebuggerColors::secondary(palette()));
    // The name gets what is left before the right margin, and loses its middle if that is too
    // little.
    const QRect textRect(x, 0, width() - x - 7, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(name_, Qt::ElideMiddle, textRect.width()));
}

}  // namespace sonatrasettings
