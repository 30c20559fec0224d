/*
 * Places two widgets on one line, the leading one at the left and the trailing one at the right,
 * or the trailing one below when the width is too small. The same test, fitsOneLine(), decides
 * both the reported height and the placement, so the two agree. Sizes come from hint(), which
 * counts a hidden or removed item as empty.
 */
#include <platform/ui/TrailingWrapLayout.h>

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace platform::ui {

TrailingWrapLayout::TrailingWrapLayout(QWidget* leading, QWidget* trailing, QWidget* parent) : QLayout(parent) {
    // This gives the widgets their parent. The items below only wrap them, so deleting an item
    // leaves its widget alive.
    addChildWidget(leading);
    addChildWidget(trailing);
    items_[0] = new QWidgetItem(leading);
    items_[1] = new QWidgetItem(trailing);
    invalidate();
}

TrailingWrapLayout::~TrailingWrapLayout() {
    for (QLayoutItem* item : items_) delete item;
}

// Its two items are given at construction.
void TrailingWrapLayout::addItem(QLayoutItem* item) { delete item; }

int TrailingWrapLayout::count() const { return static_cast<int>(std::count_if(std::begin(items_), std::end(items_), [](auto* item) { return item; })); }

// Indexes count the items still held, not the slots: once the first is taken, index 0 gives the
// second.
QLayoutItem* TrailingWrapLayout::itemAt(int index) const {
    int seen = 0;
    for (QLayoutItem* item : items_)
        if (item && seen++ == index) return item;
    return nullptr;
}

// The caller becomes the owner; the emptied slot keeps the destructor from deleting the item
// again.
QLayoutItem* TrailingWrapLayout::takeAt(int index) {
    int seen = 0;
    for (QLayoutItem*& item : items_)
        if (item && seen++ == index) return std::exchange(item, nullptr);
    return nullptr;
}

// A hidden widget takes no room.
QSize TrailingWrapLayout::hint(int index) const {
    const QLayoutItem* item = items_[index];
    return item && !item->isEmpty() ? item->sizeHint() : QSize(0, 0);
}

// The gap between the two, across on one line or down on two; none while one is hidden.
int TrailingWrapLayout::gap() const { return hint(0).isEmpty() || hint(1).isEmpty() ? 0 : std::max(0, spacing()); }

int TrailingWrapLayout::oneLineWidth() const {
    const QMargins margins = contentsMargins();
    // Widths of 100 and 60 with a gap of 8 and side margins of 10 need 188, to be compared with an
    // outer width.
    return hint(0).width() + gap() + hint(1).width() + margins.left() + margins.right();
}

bool TrailingWrapLayout::fitsOneLine(int width) const { return oneLineWidth() <= width; }

QSize TrailingWrapLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {oneLineWidth(), std::max(hint(0).height(), hint(1).height()) + margins.top() + margins.bottom()};
}

QSize TrailingWrapLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    // Stacked, the two need only the wider one's width, and asking for the height at width 0 gives
    // the stacked height.
    return {std::max(hint(0).width(), hint(1).width()) + margins.left() + margins.right(), heightForWidth(0)};
}

int TrailingWrapLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const QSize leading = hint(0), trailing = hint(1);
    // Heights of 20 and 30 with a gap of 8 take 30 on one line and 58 on two, before margins.
    const int lines = fitsOneLine(width) ? std::max(leading.height(), trailing.height()) : leading.height() + gap() + trailing.height();
    return lines + margins.top() + margins.bottom();
}

void TrailingWrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QSize leading = hint(0), trailing = hint(1);
    // The full width is tested, not the area's, because oneLineWidth() already includes the
    // margins.
    if (fitsOneLine(rect.width())) {
        const int line = std::max(leading.height(), trailing.height());
        if (items_[0]) items_[0]->setGeometry(QRect(QPoint(area.left(), area.top() + (line - leading.height()) / 2), leading));
        // QRect's right() is the last pixel inside, hence the 1: an area from 10 that is 180 wide
        // ends at 189, and a trailing widget 60 wide starts at 130.
        if (items_[1]) items_[1]->setGeometry(QRect(QPoint(area.right() + 1 - trailing.width(), area.top() + (line - trailing.height()) / 2), trailing));
        return;
    }
    if (items_[0]) items_[0]->setGeometry(QRect(area.topLeft(), leading));
    if (items_[1]) items_[1]->setGeometry(QRect(QPoint(area.right() + 1 - trailing.width(), area.top() + leading.height() + gap()), trailing));
}

}  // namespace platform::ui
