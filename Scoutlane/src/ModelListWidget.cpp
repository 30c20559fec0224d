/*
 * Shows the panel's list items and reports scrolling, hovering and clicks back to the panel model.
 * Items come in through setItems, which keeps them and hands a drawable form to the base list. Row
 * indices from the base refer to the kept items, so the two lists must stay in step. After acting
 * on the model, the handlers run the change callback so that the owner can redraw.
 */
#include <scoutlane/ModelListWidget.h>

#include <platform/ui/Appearance.h>

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace scoutlane {

namespace {

constexpr ModelRowList::Metrics panelListMetrics{
    .topPadding = 10, .bottomPadding = 24, .sidePadding = 16, .starSize = 18, .checkmarkSize = 12};

ModelRowList::Item drawnItem(const ModelListItem& item) {
    if (const auto* row = std::get_if<ModelRowItem>(&item))
        return ModelRowList::Row{row->model, row->isSelected, row->isFavorite, row->isHovered, row->showsSecondLine};
    if (const auto* divider = std::get_if<ModelDividerItem>(&item))
        return ModelRowList::Divider{divider->verticalPadding, divider->horizontalPadding};
    if (const auto* header = std::get_if<ModelGroupHeaderItem>(&item))
        return ModelRowList::Heading{platform::ui::localized("%@ (%lld)", {header->prefix, std::to_string(header->count)})};
    // Reached only for the empty state, the one alternative left.
    return ModelRowList::Message{platform::ui::localized("No models found")};
}

}  // namespace

ModelListWidget::ModelListWidget(ModelSearchPanel& panel, std::function<void()> changed, QWidget* parent)
    : ModelRowList(panelListMetrics, parent),
      panel_(panel),
      changed_(std::move(changed)) {
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The model gets the content's top edge relative to the viewport, not the scroll bar's
        // value: with a top padding of 10, a value of 0 gives 10 and a value of 30 gives -20.
        panel_.scrollOffsetChanged(panelListMetrics.topPadding - value);
        viewport()->update();
        changed_();
    });
}

void ModelListWidget::setItems(std::vector<ModelListItem> items, std::vector<std::string> highlightTerms) {
    items_ = std::move(items);
    std::vector<Item> drawn;
    drawn.reserve(items_.size());
    // One drawn item for each kept item, in the same order; skipping one would make hovers and
    // clicks land on the wrong row.
    for (const auto& item : items_) drawn.push_back(drawnItem(item));
    setRowItems(std::move(drawn), std::move(highlightTerms));
}

// Gives nothing when no row has the key, for example because a filter has removed it.
std::optional<int> ModelListWidget::scrollValueCentring(const std::string& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto* row = std::get_if<ModelRowItem>(&items_[i]);
        if (!row || row->key != key) continue;
        // The row's key element is its 1 × 1 top-leading corner.
        const double target = itemRect(i).top() + 0.5 - viewport()->height() / 2.0;
        // A row top of 500 in a viewport 300 high gives 500.5 - 150 = 350.5, rounded to 351.
        // Clamping keeps rows near either end within the scroll range, so those are not centred.
        return std::clamp(static_cast<int>(std::lround(target)), 0, verticalScrollBar()->maximum());
    }
    return std::nullopt;
}

void ModelListWidget::scrollToKey(const std::string& key) {
    if (const auto value = scrollValueCentring(key)) verticalScrollBar()->setValue(*value);
}

void ModelListWidget::rowHovered(std::optional<std::size_t> index) {
    const auto* row = index ? std::get_if<ModelRowItem>(&items_[*index]) : nullptr;
    const auto before = panel_.state().hoveredModelKey;
    // The old row is left before the new one is entered. Moving onto a divider or header, or off
    // the list, counts as leaving too.
    if (before && (!row || row->key != *before)) panel_.hoverExit(*before);
    if (row) panel_.hoverEnter(row->key);
    // Compared with the copy taken before the calls, so moving within one row does not cause a
    // redraw.
    if (panel_.state().hoveredModelKey != before) changed_();
}

void ModelListWidget::rowClicked(std::size_t index, bool onStar) {
    // Copied because the calls below may lead to new items being set, which would leave a
    // reference dangling. The index must be that of a model row; std::get throws for any other
    // item.
    const auto model = std::get<ModelRowItem>(items_[index]).model;
    if (onStar) {
        panel_.toggleFavorite(model.id, model.providerID);
    } else {
        panel_.choose(model);
    }
    changed_();
}

}  // namespace scoutlane
