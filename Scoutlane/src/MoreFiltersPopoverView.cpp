/*
 * Keeps the state behind a popover of tag filters. Chips are computed afresh from the tags, the
 * models and the bound selection, and a toggle writes the selection back through that binding.
 */
#include <scoutlane/MoreFiltersPopoverView.h>

#include <scoutlane/ModelSearchPanel.h>

#include <algorithm>

namespace scoutlane {

MoreFiltersPopoverView::MoreFiltersPopoverView(std::vector<std::string> allTags,
                                               std::vector<keelbase::AIModelReference> models,
                                               platform::ui::Binding<std::set<std::string>> selectedFilters)
    : allTags_(std::move(allTags)), models_(std::move(models)), selectedFilters_(std::move(selectedFilters)) {}

std::vector<ModelFilterChip> MoreFiltersPopoverView::chips() const {
    const auto selected = selectedFilters_.get();
    std::vector<ModelFilterChip> chips;
    for (const auto& tag : allTags_) {
        chips.push_back({tag, ModelSearchPanel::countForTag(tag, models_), selected.contains(tag)});
    }
    return chips;
}

void MoreFiltersPopoverView::toggle(const std::string& tag) {
    auto selected = selectedFilters_.get();
    // erase returns how many entries it removed, so 0 means the tag was not selected and has to be
    // added.
    if (!selected.erase(tag)) selected.insert(tag);
    selectedFilters_.set(selected);
}

std::optional<double> MoreFiltersPopoverView::scrollHeight() const {
    // Zero stands for a height not measured yet; returning it would collapse the scroll area.
    if (contentHeight_ == 0) return std::nullopt;
    return std::min(contentHeight_, maximumScrollHeight);
}

}  // namespace scoutlane
