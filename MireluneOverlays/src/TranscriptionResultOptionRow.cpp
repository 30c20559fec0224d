/*
 * A selectable row that paints an option's text, with a dot in front when it is selected. Colours,
 * paddings and font size come from the look given at construction. A click only runs the callback
 * and leaves the row's own state alone; the owner has to call setSelected() for the selection to
 * show.
 */
#include <mireluneoverlays/TranscriptionResultOptionRow.h>

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

namespace mireluneoverlays {

namespace paint = platform::ui::Paint;

// isSelected_ starts as the opposite of the argument, so that the setSelected() call below is not
// stopped by its equality check and sets the accessible description for the initial state too.
TranscriptionResultOptionRow::TranscriptionResultOptionRow(std::string text, bool isSelected, TranscriptionResultOptionRowLook look,
                                                           std::function<void()> onSelect, QWidget* parent)
    : QAbstractButton(parent), text_(std::move(text)), isSelected_(!isSelected), look_(std::move(look)) {
    setText(QString::fromStdString(text_));
    setFont(platform::ui::qFont(platform::ui::FontSpec::system(look_.fontSize)));
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(int(look_.minHeight));
    setAccessibleName(QAbstractButton::text());
    setSelected(isSelected);
    connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect) onSelect();
    });
}

void TranscriptionResultOptionRow::setSelected(bool selected) {
    // Repeated calls with the same state cost neither a repaint nor an accessibility change.
    if (selected == isSelected_) return;
    isSelected_ = selected;
    setAccessibleDescription(selected ? QString::fromStdString(platform::ui::localized("Selected")) : QString());
    update();
}

// The dot's column is left free whether or not the row is selected, so the text does not shift
// when the selection changes.
QRectF TranscriptionResultOptionRow::textRect() const {
    const double left = look_.horizontalPadding + TranscriptionResultOverlayLayout::dotColumnWidth + spacing;
    return QRectF(rect()).adjusted(left, look_.verticalPadding, -look_.horizontalPadding, -look_.verticalPadding);
}

void TranscriptionResultOptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the 1 wide stroke is not cut off at the widget's edge.
    const QPainterPath shape = paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look_.cornerRadius);
    painter.fillPath(shape, isSelected_ ? look_.selectedFillStyle : look_.defaultFillStyle);
    paint::strokeCentred(painter, shape, isSelected_ ? look_.selectedStrokeStyle : look_.defaultStrokeStyle, 1);
    if (isSelected_) {
        const double columnCentre = look_.horizontalPadding + TranscriptionResultOverlayLayout::dotColumnWidth / 2;
        // Centred on the middle of its column and on the row's full height, so with wrapped text
        // it sits beside the middle of the block rather than the first line.
        const QRectF dot(columnCentre - dotSize / 2, height() / 2.0 - dotSize / 2, dotSize, dotSize);
        QPainterPath circle;
        circle.addEllipse(dot);
        paint::drawShadow(painter, circle, {paint::blue(0.5), 4, QPointF(0, 0)});
        painter.fillPath(circle, paint::blue());
    }
    painter.setFont(font());
    painter.setPen(isSelected_ ? look_.selectedForegroundStyle : look_.defaultForegroundStyle);
    // The text wraps inside textRect() but does not enlarge the row; the row needs enough height
    // from its layout.
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QAbstractButton::text());
}

}  // namespace mireluneoverlays
