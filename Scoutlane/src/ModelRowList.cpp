/*
 * Draws a scrolling column of rows, headings, dividers and messages by hand, without a child
 * widget per item. setRowItems stacks the items once into tops_, a rising list of top edges, and
 * both painting and hit testing find their place in it by binary search. Geometry is kept in
 * content coordinates, and the scroll bar's value is the shift between those and the viewport.
 * Mouse events are turned into row indexes and handed to rowHovered and rowClicked.
 */
#include <scoutlane/ModelRowList.h>

#include <scoutlane/HighlightedText.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace scoutlane {

namespace {

namespace colors = platform::ui::SemanticColors;
using platform::ui::FontSpec;

constexpr double starSymbolSize = 12;
constexpr double rowGap = 8;

// A selected name is bold, and itemHeight measures with the same font that paintRow draws with, so
// both must go through this helper.
FontSpec rowNameFont(bool selected) { return FontSpec::system(12, selected ? platform::ui::boldWeight : platform::ui::mediumWeight); }
FontSpec rowIDFont() { return FontSpec::system(10); }
FontSpec rowHeadingFont() { return FontSpec::system(10, platform::ui::boldWeight); }
FontSpec rowMessageFont() { return FontSpec::system(11); }

double heightOfLine(const FontSpec& font) { return platform::ui::TextMeasurer::shared().lineHeight(font); }

}  // namespace

ModelRowList::ModelRowList(Metrics metrics, QWidget* parent) : QAbstractScrollArea(parent), metrics_(metrics) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

// Each top is the one before plus that item's height, so tops_ matches rowItems_ index for index
// and stays sorted for the binary searches. With a top padding of 4 and heights of 30 and 9, the
// tops are 4 and 34.
void ModelRowList::setRowItems(std::vector<Item> items, std::vector<std::string> highlightTerms) {
    rowItems_ = std::move(items);
    highlightTerms_ = std::move(highlightTerms);
    tops_.clear();
    double top = metrics_.topPadding;
    for (const auto& item : rowItems_) {
        tops_.push_back(top);
        top += itemHeight(item);
    }
    updateScrollRange();
    viewport()->update();
}

double ModelRowList::itemHeight(const Item& item) const {
    if (const auto* row = std::get_if<Row>(&item)) {
        const double name = heightOfLine(rowNameFont(row->isSelected));
        // The 12 is the 6 above and 6 below that paintRow insets by. Without an ID line the star
        // may be taller than the name, so the larger of the two counts.
        return 12 + (row->showsID ? name + 2 + heightOfLine(rowIDFont()) : std::max(name, metrics_.starSize));
    }
    if (const auto* divider = std::get_if<Divider>(&item)) return 1 + 2 * divider->verticalPadding;
    if (std::holds_alternative<Heading>(item)) return 6 + heightOfLine(rowHeadingFont()) + 2;
    return 32 + heightOfLine(rowMessageFont());
}

double ModelRowList::contentHeight() const {
    return (tops_.empty() ? metrics_.topPadding : tops_.back() + itemHeight(rowItems_.back())) + metrics_.bottomPadding;
}

// In content coordinates. The width is read from the viewport at each call, so a resize leaves
// tops_ valid; an index past the end throws from at().
QRectF ModelRowList::itemRect(std::size_t index) const {
    return {metrics_.sidePadding, tops_.at(index), viewport()->width() - 2 * metrics_.sidePadding, itemHeight(rowItems_.at(index))};
}

// Runs the row's full height and from its left edge to the middle of the gap before the name, so a
// near miss still counts as the star. A star size of 16 gives a width of 28.
QRectF ModelRowList::starRect(std::size_t index) const {
    const QRectF row = itemRect(index);
    return {row.left(), row.top(), rowGap + metrics_.starSize + rowGap / 2, row.height()};
}

QPointF ModelRowList::viewportPoint(QPointF contentPoint) const {
    return contentPoint - QPointF(0, verticalScrollBar()->value());
}

void ModelRowList::updateScrollRange() {
    // Rounded up so a fractional last line can still be scrolled into view: content of 300.2 in a
    // viewport of 200 gives a range of 101. Content that fits gives 0.
    const int range = std::max(0, static_cast<int>(std::ceil(contentHeight())) - viewport()->height());
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void ModelRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

std::optional<std::size_t> ModelRowList::rowAt(QPointF point) const {
    const QPointF content = point + QPointF(0, verticalScrollBar()->value());
    // Finds the first top below the point, so the item before it is the candidate. With tops 4 and
    // 34, y = 20 gives index 0, while y = 2 lies in the top padding and gives none.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), content.y());
    if (after == tops_.begin()) return std::nullopt;
    const auto index = static_cast<std::size_t>(after - tops_.begin() - 1);
    // A point under the last item or in the side padding also lands on a candidate, so the
    // rectangle has the final say.
    if (!std::holds_alternative<Row>(rowItems_[index]) || !itemRect(index).contains(content)) return std::nullopt;
    return index;
}

void ModelRowList::paintRow(QPainter& painter, const Row& row, const QRectF& rect) const {
    const auto shape = platform::ui::Paint::roundedRect(rect, 4);
    if (row.isSelected) {
        painter.fillPath(shape, colors::accent(*this, 0.12));
    } else if (row.isHovered) {
        painter.fillPath(shape, colors::primary(*this, 0.06));
    }
    const QRectF content = rect.adjusted(8, 6, -8, -6);
    const double starSize = metrics_.starSize;
    const QRectF star(content.left(), content.center().y() - starSize / 2, starSize, starSize);
    const double inset = (starSize - starSymbolSize) / 2;
    platform::ui::Icons::draw(painter, row.isFavorite ? "star.fill" : "star", star.adjusted(inset, inset, -inset, -inset),
                              row.isFavorite ? platform::ui::Paint::orange() : colors::secondary(*this, 0.35));
    const double textX = star.right() + rowGap;
    const auto name = rowNameFont(row.isSelected);
    const double nameHeight = heightOfLine(name);
    const double nameTop = row.showsID ? content.top() : content.center().y() - nameHeight / 2;
    HighlightedText::draw(painter, splitText(row.model.displayName, highlightTerms_), name, {textX, nameTop},
                          colors::primary(*this), colors::primary(*this));
    if (row.showsID) {
        HighlightedText::draw(painter, splitText(row.model.id, highlightTerms_), rowIDFont(), {textX, nameTop + nameHeight + 2},
                              colors::secondary(*this), colors::primary(*this));
    }
    if (row.isSelected) {
        const double check = metrics_.checkmarkSize;
        platform::ui::Icons::draw(painter, "checkmark", QRectF(content.right() - check, content.center().y() - check / 2, check, check),
                                  colors::accent(*this), platform::ui::boldWeight);
    }
}

void ModelRowList::paintItems(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double offset = verticalScrollBar()->value();
    painter.translate(0, -offset);
    lastPaintedRowCount_ = 0;
    // Starts at the item that covers the scroll offset, which may be partly cut off. The loop ends
    // at the first top under the viewport, so the work follows what is visible and not the list's
    // length.
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), offset);
    std::size_t index = first == tops_.begin() ? 0 : static_cast<std::size_t>(first - tops_.begin() - 1);
    for (; index < rowItems_.size() && tops_[index] < offset + viewport()->height(); ++index) {
        const QRectF rect = itemRect(index);
        const auto& item = rowItems_[index];
        if (const auto* row = std::get_if<Row>(&item)) {
            paintRow(painter, *row, rect);
            ++lastPaintedRowCount_;
        } else if (const auto* divider = std::get_if<Divider>(&item)) {
            painter.fillRect(rect.adjusted(divider->horizontalPadding, divider->verticalPadding, -divider->horizontalPadding,
                                           -divider->verticalPadding),
                             colors::primary(*this, 0.12));
        } else if (const auto* heading = std::get_if<Heading>(&item)) {
            painter.setPen(colors::secondary(*this, 0.8));
            painter.setFont(platform::ui::qFont(rowHeadingFont()));
            painter.drawText(rect.adjusted(8, 6, -8, -2), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(heading->text));
        } else if (const auto* message = std::get_if<Message>(&item)) {
            painter.setPen(colors::secondary(*this));
            painter.setFont(platform::ui::qFont(rowMessageFont()));
            painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(message->text));
        }
    }
}

void ModelRowList::paintEvent(QPaintEvent*) {
    const double height = viewport()->height();
    const double fade = metrics_.fadeLength;
    // Two fades need more height than their sum; past this check the edge fraction below stays
    // under one half and the mask's stops stay in order.
    if (fade <= 0 || height <= 2 * fade) {
        QPainter painter(viewport());
        paintItems(painter);
        return;
    }
    // Drawn into an image first, so the edges can fade out.
    const qreal ratio = devicePixelRatioF();
    QImage image(viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The painter's scope closes before the mask is applied, since its drawing must be
        // finished before the image is changed.
        QPainter painter(&image);
        paintItems(painter);
    }
    // A fade of 20 in a height of 400 gives 0.05, so the picture is at full strength between 0.05
    // and 0.95.
    const double edge = fade / height;
    platform::ui::Paint::applyLinearAlphaMask(image, {0, 0}, {0, height},
                                              {{0, platform::ui::Paint::black(0)},
                                               {edge, platform::ui::Paint::black()},
                                               {1 - edge, platform::ui::Paint::black()},
                                               {1, platform::ui::Paint::black(0)}});
    QPainter(viewport()).drawImage(QPointF(0, 0), image);
}

void ModelRowList::mouseMoveEvent(QMouseEvent* event) { rowHovered(rowAt(event->position())); }

void ModelRowList::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    rowHovered(std::nullopt);
}

void ModelRowList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto index = rowAt(event->position());
    if (!index) return;
    // The star area is in content coordinates, so the scroll value is added to the viewport
    // position first.
    rowClicked(*index, starRect(*index).contains(event->position() + QPointF(0, verticalScrollBar()->value())));
}

}  // namespace scoutlane
