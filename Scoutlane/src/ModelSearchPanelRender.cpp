/*
 * Turns the panel's inputs and state into one rendering: tabs, chips, highlight terms and the flat
 * run of list items. render fills the fields in order of need, from the active provider to its
 * models, their tags, the filtered models and the two groups, and listItems then lays those groups
 * out. Nothing is stored in the panel, so each call reflects the state at that moment.
 */
#include <scoutlane/FuzzyMatch.h>
#include <scoutlane/ModelSearchPanel.h>

#include <base/Text.h>

#include <algorithm>
#include <map>

namespace scoutlane {

using keelbase::AIModelReference;

namespace {

// Both limits include the number itself: 10 models are enough for a chip row, and 10
// non-favourites still make a flat list while 11 are grouped.
constexpr std::size_t kChipRowMinimumModels = 10;
constexpr std::size_t kFlatListMaximum = 10;

bool matchesTerm(const AIModelReference& model, std::string_view term) {
    return fuzzyMatch(model.id, term) || fuzzyMatch(model.displayName, term);
}

// The query and the filters must both let a model through, but one matching filter among several
// is enough.
bool passes(const AIModelReference& model, const ModelSearchPanelState& state) {
    if (!state.modelSearchQuery.empty() && !matchesTerm(model, state.modelSearchQuery)) return false;
    if (state.selectedFilters.empty()) return true;
    return std::any_of(state.selectedFilters.begin(), state.selectedFilters.end(),
                       [&](const auto& tag) { return matchesTerm(model, tag); });
}

// Keys in the locale's order, the empty key (ids without "/") last.
bool groupKeyBefore(const std::string& a, const std::string& b) {
    // Two empty keys compare as false both ways, which the sort needs of a strict order.
    return !a.empty() && (b.empty() || base::localizedCompare(a, b) < 0);
}

}  // namespace

ModelSearchPanelRendering ModelSearchPanel::render() const {
    ModelSearchPanelRendering r;
    r.visibleScopes = visibleProviderScopes();
    r.activeProviderID = resolvedActiveProviderID(r.visibleScopes);
    r.providerModels = models(r.activeProviderID);
    r.filterTags = extractFilterTags(r.providerModels);
    r.showsHeader = !r.visibleScopes.empty();
    r.searchRowTopPadding = r.showsHeader ? 0 : 12;
    // Counts the provider's models before filtering, so the chips stay while the query narrows the
    // list.
    r.showsChipRow = r.providerModels.size() >= kChipRowMinimumModels && !r.filterTags.empty();
    if (r.showsChipRow) {
        // Two passes put the selected chips first and keep the tags' order within each part.
        for (const bool selectedPart : {true, false}) {
            for (const auto& tag : r.filterTags) {
                if (state_.selectedFilters.contains(tag) != selectedPart) continue;
                r.chipOrder.push_back({tag, countForTag(tag, r.providerModels), selectedPart});
            }
        }
    }
    if (!state_.modelSearchQuery.empty()) r.highlightTerms.push_back(state_.modelSearchQuery);
    r.highlightTerms.insert(r.highlightTerms.end(), state_.selectedFilters.begin(), state_.selectedFilters.end());
    for (const auto& model : r.providerModels) {
        if (passes(model, state_)) r.filteredModels.push_back(model);
    }
    for (const auto& model : r.filteredModels) {
        (state_.favorites.contains(modelSearchPanelKey(model)) ? r.favoriteGroup : r.otherGroup).push_back(model);
    }
    r.showsClearButton = !state_.modelSearchQuery.empty();
    r.showsResetFilters = !state_.selectedFilters.empty();
    r.listItems = listItems(r);
    return r;
}

std::vector<ModelListItem> ModelSearchPanel::listItems(const ModelSearchPanelRendering& rendering) const {
    if (rendering.filteredModels.empty()) return {ModelEmptyStateItem{}};
    std::vector<ModelListItem> items;
    const auto selectedKey = selectedModelKey();
    const auto addRow = [&](const AIModelReference& model) {
        auto key = modelSearchPanelKey(model);
        const bool favorite = state_.favorites.contains(key);
        std::string identity = key;
        // The favourite state is part of the identity, so a row that moves between the two groups
        // gets a different one.
        identity.append("::favorite=").append(favorite ? "true" : "false");
        items.push_back(ModelRowItem{model, key, std::move(identity),
                                     isSelected(model, selectedKey),
                                     favorite, state_.hoveredModelKey == key, model.displayName != model.id});
    };
    for (const auto& model : rendering.favoriteGroup) addRow(model);
    const auto& others = rendering.otherGroup;
    // Set apart only when there is something on both sides.
    if (!rendering.favoriteGroup.empty() && !others.empty()) items.emplace_back(std::in_place_type<ModelDividerItem>, ModelDividerItem{4, 4});
    if (others.size() <= kFlatListMaximum) {
        for (const auto& model : others) addRow(model);
        return items;
    }
    std::map<std::string, std::vector<const AIModelReference*>> gatherings;
    std::vector<std::string> keys;
    for (const auto& model : others) {
        auto prefix = modelPrefix(model);
        auto& gathering = gatherings[prefix];
        // An empty gathering means the prefix is new, so keys holds each one once.
        if (gathering.empty()) keys.push_back(prefix);
        gathering.push_back(&model);
    }
    std::stable_sort(keys.begin(), keys.end(), groupKeyBefore);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& gathering = gatherings[keys[i]];
        // Models without a prefix form the last group and get no header.
        if (!keys[i].empty()) {
            items.push_back(ModelGroupHeaderItem{keys[i], static_cast<long long>(gathering.size())});
        }
        for (const auto* model : gathering) addRow(*model);
        if (i + 1 < keys.size()) items.emplace_back(std::in_place_type<ModelDividerItem>, ModelDividerItem{6, 4});
    }
    return items;
}

}  // namespace scoutlane
