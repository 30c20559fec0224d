/*
 * Connects the flow and fitting-row arithmetic to Qt's layout system. The shared base owns the
 * layout items, turns their size hints into plain sizes and applies the rectangles that a
 * subclass's place() works out. Each subclass answers Qt's size questions from the same
 * arithmetic, rounding sizes up so that contents are not cut short.
 */
#include <scoutlane/FlowItemLayout.h>

#include <QWidget>

#include <cmath>

namespace scoutlane {

namespace {

QRect toRect(const LayoutPlacement& placement) {
    return QRect(static_cast<int>(std::lround(placement.x)), static_cast<int>(std::lround(placement.y)),
                 static_cast<int>(std::lround(placement.width)), static_cast<int>(std::lround(placement.height)));
}

int ceiled(double value) { return static_cast<int>(std::ceil(value)); }

}  // namespace

// QLayout leaves deleting the items to its subclass. Only the items go here; the widgets they wrap
// belong to their parent widget.
PlacingLayout::~PlacingLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void PlacingLayout::addItem(QLayoutItem* item) { items_.append(item); }

// Qt walks a layout by raising the index until it gets null, so an index out of range must give
// null and not fail.
QLayoutItem* PlacingLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* PlacingLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

std::vector<LayoutSize> PlacingLayout::idealSizes() const {
    std::vector<LayoutSize> sizes;
    for (const auto* item : items_) {
        const QSize hint = item->sizeHint();
        sizes.push_back({static_cast<double>(hint.width()), static_cast<double>(hint.height())});
    }
    return sizes;
}

void PlacingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // place() must return one rectangle for each item, in item order, since the loop below indexes
    // both lists together.
    const auto placements = place({static_cast<double>(rect.x()), static_cast<double>(rect.y()),
                                   static_cast<double>(rect.width()), static_cast<double>(rect.height())});
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QRect placed = toRect(placements[static_cast<std::size_t>(i)]);
        // A widget item would lift the zero size of a hidden subview to its minimum and pull it
        // back into the layout's rectangle; a widget is placed exactly where the layout says.
        if (QWidget* widget = items_[i]->widget()) {
            widget->setGeometry(placed);
        } else {
            items_[i]->setGeometry(placed);
        }
    }
}

FlowItemLayout::FlowItemLayout(double spacing, QWidget* parent) : PlacingLayout(parent), flow_{spacing} {
    setContentsMargins(0, 0, 0, 0);
}

// Rounded up: a height of 20.2 becomes 21, so the last line keeps its full height.
int FlowItemLayout::heightForWidth(int width) const { return ceiled(flow_.sizeThatFits(width, idealSizes()).height); }

QSize FlowItemLayout::sizeHint() const {
    const auto oneLine = flow_.sizeThatFits(std::nullopt, idealSizes());
    double width = 0;
    // The flow reports the width it was offered, which is unbounded here, so the one-line width is
    // summed by hand. Widths 40 and 60 with spacing 8 give 116, less the trailing 8, so 108.
    for (const auto& size : idealSizes()) width += size.width + flow_.spacing;
    return {ceiled(std::max(0.0, width - flow_.spacing)), ceiled(oneLine.height)};
}

// As wide as the widest item, so that each item fits on a line of its own. The height is left at 0
// because it depends on the width finally given.
QSize FlowItemLayout::minimumSize() const {
    int widest = 0;
    for (const auto& size : idealSizes()) widest = std::max(widest, ceiled(size.width));
    return {widest, 0};
}

std::vector<LayoutPlacement> FlowItemLayout::place(const LayoutRect& bounds) const {
    return flow_.placeSubviews(bounds, idealSizes());
}

FittingRowItemLayout::FittingRowItemLayout(double spacing, QWidget* parent) : PlacingLayout(parent), row_{spacing} {
    setContentsMargins(0, 0, 0, 0);
}

QSize FittingRowItemLayout::sizeHint() const {
    const auto size = row_.sizeThatFits(std::nullopt, idealSizes());
    return {ceiled(size.width), ceiled(size.height)};
}

// A minimum width of 0 lets the row shrink below its content, at which point items are hidden; the
// height stays that of the full row.
QSize FittingRowItemLayout::minimumSize() const { return {0, sizeHint().height()}; }

std::vector<LayoutPlacement> FittingRowItemLayout::place(const LayoutRect& bounds) const {
    return row_.placeSubviews(bounds, idealSizes());
}

}  // namespace scoutlane
