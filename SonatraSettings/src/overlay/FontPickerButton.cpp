/*
 * Draws a button with the chosen font family over a sample in that family and a chevron at the
 * right. The family is not stored here: sizeHint and paintEvent ask the selection callback each
 * time, so whoever changes it has to call updateGeometry and update. Pressing and releasing
 * animate scale_, whose callback requests a repaint, and paintEvent applies the current value.
 */
#include "FontPickerButton.h"

#include <sonatrasettings/overlay/FontPickerView.h>

#include "DebuggerColors.h"

#include <platform/ui/Animation.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;

constexpr const char* buttonSample = "AaBbCc0123456789";
constexpr double leadingPadding = 12, trailingPadding = 10, pickerVerticalPadding = 6, chevronGap = 18, chevronSize = 10;

FontSpec nameFont() { return FontSpec::system(13, platform::ui::semiboldWeight); }

}  // namespace

FontPickerButton::FontPickerButton(std::function<std::string()> selection, QWidget* parent)
    : QAbstractButton(parent), selection_(std::move(selection)), scale_(1.0, [this](const double&) { update(); }) {
    setObjectName("fontPickerButton");
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { scale_.animate(0.98, platform::ui::Animation::easeOut(0.15)); });
    // Qt also emits released when the pointer slides off a held button, so the size recovers
    // without a click.
    connect(this, &QAbstractButton::released, this, [this] { scale_.animate(1.0, platform::ui::Animation::easeOut(0.15)); });
}

QSize FontPickerButton::sizeHint() const {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    const std::string selected = selection_();
    // The wider of the two lines decides. Padding, gap and chevron add 50, so a text width of
    // 100.4 gives 150.4, rounded up to 151. Rounding down could cut the name short at its own
    // preferred size.
    const double textWidth = std::max(measurer.width(selected, nameFont()), measurer.width(buttonSample, FontPickerView::sampleFont(selected, 10)));
    const double textHeight = measurer.lineHeight(nameFont()) + 2 + measurer.lineHeight(FontPickerView::sampleFont(selected, 10));
    return {static_cast<int>(std::ceil(leadingPadding + textWidth + chevronGap + chevronSize + trailingPadding)),
            static_cast<int>(std::ceil(textHeight + 2 * pickerVerticalPadding))};
}

void FontPickerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = scale_.value();
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the button shrink towards its middle. Only
    // the drawing scales; the geometry and the clickable area stay as they are.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    // The half-pixel inset keeps the outline's smoothed edge inside the widget.
    const QPainterPath shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
    // The material is black at a low opacity; over a light page the faint ink reads as the same glass.
    if (platform::ui::Paint::isLight(palette()))
        painter.fillPath(shape, DebuggerColors::faint(palette(), 0.06));
    else
        platform::ui::Paint::fillUltraThinMaterial(painter, shape);
    platform::ui::Paint::strokeInside(painter, shape, DebuggerColors::faint(palette(), 0.1), 1);

    const auto& measurer = platform::ui::TextMeasurer::shared();
    const std::string selected = selection_();
    const double nameHeight = measurer.lineHeight(nameFont());
    const FontSpec sample = FontPickerView::sampleFont(selected, 10);
    const double sampleHeight = measurer.lineHeight(sample);
    // The 2 between the lines must match the one in sizeHint. Centring uses the actual height,
    // which the layout may have made larger than the hint.
    const double top = (height() - nameHeight - 2 - sampleHeight) / 2;
    // Takes off the same amounts that sizeHint adds, so the two have to change together. If the
    // layout grants less width, the name is elided.
    const double textWidth = width() - leadingPadding - trailingPadding - chevronGap - chevronSize;
    // The font is set before eliding, because fontMetrics measures with the painter's current
    // font.
    painter.setFont(platform::ui::qFont(nameFont()));
    painter.setPen(DebuggerColors::primary(palette()));
    painter.drawText(QRectF(leadingPadding, top, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(QString::fromStdString(selected), Qt::ElideRight, static_cast<int>(textWidth)));
    painter.setFont(platform::ui::qFont(sample));
    painter.setPen(DebuggerColors::secondary(palette()));
    painter.drawText(QRectF(leadingPadding, top + nameHeight + 2, textWidth, sampleHeight), Qt::AlignLeft | Qt::AlignVCenter, buttonSample);
    platform::ui::Icons::draw(painter, "chevron.up.chevron.down",
                              QRectF(width() - trailingPadding - chevronSize, height() / 2.0 - chevronSize / 2, chevronSize, chevronSize),
                              DebuggerColors::secondary(palette()));
}

}  // namespace sonatrasettings
