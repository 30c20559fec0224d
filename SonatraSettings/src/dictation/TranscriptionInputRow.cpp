/*
 * Draws one selectable row of the microphone list and runs both ends of a drag between rows.
 * setContent stores what paintEvent, sizeHint and the drag code read. A mouse press followed by
 * enough movement starts a drag that carries the row's uid as text; the row under the pointer
 * reports through the targeted handler and passes the text to the dropped handler. The row never
 * marks itself as the target: the dashed outline appears when content with isDropTarget set comes
 * back through setContent.
 */
#include "TranscriptionInputRow.h"

#include "DebuggerColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;
using platform::ui::Paint::roundedRect;

constexpr double rowCornerRadius = 6;
constexpr int rowLeadingPadding = 16;
constexpr int handleBox = 18;

// Splits dropped text into one item per line, the form in which mouseMoveEvent sends a uid.
// Trimming also removes the carriage return left by Windows line ends, so "a\r\nb" gives "a" and
// "b". Null data or data without text gives an empty list.
std::vector<std::string> plainTextItems(const QMimeData* data) {
    if (!data || !data->hasText()) return {};
    std::vector<std::string> items;
    for (const QString& line : data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) items.push_back(line.trimmed().toStdString());
    return items;
}

}  // namespace

// Both handlers have to be set, because the drag events call them without checking.
TranscriptionInputRow::TranscriptionInputRow(DropHandlers handlers, QWidget* parent) : QAbstractButton(parent), handlers_(std::move(handlers)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TranscriptionInputRow::setContent(Content content) {
    // hasContent_ lets the first call through even when the content equals a default Content;
    // otherwise the object name and accessible name would stay unset.
    if (hasContent_ && content == content_) return;
    hasContent_ = true;
    // Compared before content_ is overwritten. A subtitle that appears or goes changes the height,
    // while a change of its text alone does not.
    const bool resized = content.rowHeight != content_.rowHeight || content.subtitle.has_value() != content_.subtitle.has_value();
    content_ = std::move(content);
    setAcceptDrops(content_.isDraggable);
    setObjectName(QString::fromStdString(content_.uid.empty() ? "automaticRow" : "device:" + content_.uid));
    setAccessibleName(QString::fromStdString(content_.title));
    if (resized) updateGeometry();
    update();
}

// Takes the larger of the requested row height and the text with its padding. With line heights of
// 15 and 12, a row with a subtitle needs 15 + 1 + 12 + 2 * 7 = 42, which beats a rowHeight of 38.
QSize TranscriptionInputRow::sizeHint() const {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    double textHeight = measurer.lineHeight(FontSpec::system(12));
    if (content_.subtitle) textHeight += 1 + measurer.lineHeight(FontSpec::system(10));
    const double padding = content_.subtitle ? 7 : 6;
    return {320, static_cast<int>(std::ceil(std::max<double>(content_.rowHeight, textHeight + 2 * padding)))};
}

void TranscriptionInputRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QColor accent = DebuggerColors::accent(colours);
    // Half of the widest pen, 1.5, so the outline is not cut off at the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QPainterPath shape = roundedRect(bounds, rowCornerRadius);
    if (content_.isSelected) {
        QColor fill = accent;
        fill.setAlphaF(0.08f);
        painter.fillPath(shape, fill);
    }
    if (content_.isDropTarget) {
        QPen pen(accent, 1.5);
        // Qt counts dash lengths in pen widths, so dividing by 1.5 gives dashes of 4 and gaps of 2
        // pixels.
        pen.setDashPattern({4 / 1.5, 2 / 1.5});
        painter.strokePath(shape, pen);
    } else if (content_.isSelected) {
        QColor outline = accent;
        outline.setAlphaF(0.45f);
        painter.strokePath(shape, QPen(outline, 1));
    }

    const double centreY = height() / 2.0;
    const QRectF symbol(rowLeadingPadding, centreY - 9, 18, 18);
    platform::ui::Icons::draw(painter, content_.isSelected ? "mic.fill" : "mic", symbol.adjusted(2, 2, -2, -2),
                              content_.isSelected ? accent : DebuggerColors::secondary(colours), platform::ui::semiboldWeight);

    const double textLeft = symbol.right() + 10;
    // The handle starts 34 from the right edge, and a draggable row's text ends at 58, leaving 24
    // between them.
    const double textRight = width() - (content_.isDraggable ? handleBox + 32 : rowLeadingPadding) - 8;
    const auto& measurer = platform::ui::TextMeasurer::shared();
    const double titleHeight = measurer.lineHeight(FontSpec::system(12));
    const double subtitleHeight = content_.subtitle ? measurer.lineHeight(FontSpec::system(10)) : 0;
    double y = centreY - (titleHeight + (content_.subtitle ? 1 + subtitleHeight : 0)) / 2;
    painter.setFont(platform::ui::qFont(FontSpec::system(12)));
    painter.setPen(DebuggerColors::primary(colours));
    const QRectF titleRect(textLeft, y, textRight - textLeft, titleHeight);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(QString::fromStdString(content_.title), Qt::ElideRight, static_cast<int>(titleRect.width())));
    if (content_.subtitle) {
        y += titleHeight + 1;
        painter.setFont(platform::ui::qFont(FontSpec::system(10)));
        painter.setPen(DebuggerColors::secondary(colours));
        painter.drawText(QRectF(textLeft, y, textRight - textLeft, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(*content_.subtitle));
    }
    if (content_.isDraggable)
        platform::ui::Icons::draw(painter, "line.3.horizontal", QRectF(width() - 16 - handleBox, centreY - 9, handleBox, handleBox).adjusted(3, 3, -3, -3),
                                  DebuggerColors::secondary(colours));
}

void TranscriptionInputRow::mousePressEvent(QMouseEvent* event) {
    // Kept as the origin for the drag distance; a move without a recorded press cannot start a
    // drag.
    pressedAt_ = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void TranscriptionInputRow::mouseMoveEvent(QMouseEvent* event) {
    if (!content_.isDraggable || !pressedAt_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Cleared before exec, which runs its own event loop until the drop, so the same press cannot
    // start a second drag. Lifting the button state keeps the drag from ending as a click.
    pressedAt_.reset();
    setDown(false);
    auto* drag = new QDrag(this);
    // setMimeData hands this object to the drag, which then owns it.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(content_.uid));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::MoveAction);
}

void TranscriptionInputRow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    handlers_.targeted(content_.uid, true);
}

void TranscriptionInputRow::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    handlers_.targeted(content_.uid, true);
}

// A leave is the one event that reports false. Qt sends none after a drop, so the dropped handler
// has to end the highlight itself.
void TranscriptionInputRow::dragLeaveEvent(QDragLeaveEvent*) { handlers_.targeted(content_.uid, false); }

void TranscriptionInputRow::dropEvent(QDropEvent* event) {
    // Copied because the handler may lead to setContent, which would replace content_.uid while
    // the handler still holds a reference to it.
    const std::string uid = content_.uid;
    if (handlers_.dropped(plainTextItems(event->mimeData()), uid))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace sonatrasettings
