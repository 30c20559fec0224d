/*
 * Turns a provider's models and the user's search, tags, favorites and hover into a flat list of
 * rows, headings, dividers or one message. make() filters with isListed, puts favorites ahead of
 * the rest, and groups the rest by prefix once there are enough of them. It only reads its inputs,
 * so any change to them calls for a new listing.
 */
#include <sonatrasettings/aiproviders/AIProviderModelListing.h>

#include "AIProvidersPageContext.h"

#include <scoutlane/FuzzyMatch.h>
#include <scoutlane/ModelSearchPanel.h>

#include <base/Text.h>

#include <algorithm>
#include <map>

namespace sonatrasettings {

using keelbase::AIModelReference;
using scoutlane::ModelSearchPanel;

namespace {

bool matchesTerm(const AIModelReference& model, const std::string& term) {
    return scoutlane::fuzzyMatch(model.id, term) || scoutlane::fuzzyMatch(model.displayName, term);
}

// Non-empty keys first, ascending as the user's language sorts them; the empty key last.
bool groupKeyPrecedes(const std::string& a, const std::string& b) {
    // Two empty keys must give false here, because std::stable_sort needs a strict ordering: ("a",
    // "") is true, ("", "a") and ("", "") are false.
    if (a.empty() || b.empty()) return !a.empty() && b.empty();
    return base::localizedCaseInsensitiveCompare(a, b) < 0;
}

}  // namespace

// The query and the tags must both pass, but one matching tag is enough. With no query and no tags
// every model is listed.
bool AIProviderModelListing::isListed(const AIModelReference& model, const std::string& query, const std::set<std::string>& tags) {
    if (!query.empty() && !matchesTerm(model, query)) return false;
    return tags.empty() || std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return matchesTerm(model, tag); });
}

AIProviderModelListing AIProviderModelListing::make(const AIProviderModelListInputs& in) {
    AIProviderModelListing r;
    const auto& models = in.discoveredModels;
    // Counts the models before filtering, so typing a query does not make the bar disappear.
    r.showsChipBar = models.size() >= chipBarMinimumModels && !in.currentFilterTags.empty();
    if (r.showsChipBar) {
        // Two passes put the selected tags first and keep the given order within each part: a, b,
        // c with b selected becomes b, a, c.
        for (const bool selectedPart : {true, false})
            for (const auto& tag : in.currentFilterTags)
                if (in.selectedFilters.contains(tag) == selectedPart)
                    r.chips.push_back({tag, ModelSearchPanel::countForTag(tag, models), selectedPart});
    }
    r.showsResetFilters = !in.selectedFilters.empty();
    r.showsClearButton = !in.modelSearchQuery.empty();
    if (!in.modelSearchQuery.empty()) r.highlightTerms.push_back(in.modelSearchQuery);
    r.highlightTerms.insert(r.highlightTerms.end(), in.selectedFilters.begin(), in.selectedFilters.end());

    for (const auto& model : models)
        if (isListed(model, in.modelSearchQuery, in.selectedFilters)) r.listed.push_back(model);
    for (const auto& model : r.listed) (in.favorites.contains(model.id) ? r.favoriteMatches : r.otherMatches).push_back(model);

    if (r.listed.empty()) {
        r.items.push_back(AIProviderModelMessage{aiproviderpage::localizedText(in.isRefreshing ? "Loading models..." : "No models found")});
        return r;
    }
    const auto row = [&](const AIModelReference& model) {
        return AIProviderModelRow{model, in.selectedModelID == model.id, in.favorites.contains(model.id), in.hoveredModelID == model.id,
                                  model.displayName != model.id};
    };
    for (const auto& model : r.favoriteMatches) r.items.push_back(row(model));
    if (!r.favoriteMatches.empty() && !r.otherMatches.empty()) r.items.push_back(AIProviderModelDivider{favoritesDividerPadding});
    // Favorites do not count towards this threshold, since they are never grouped.
    if (r.otherMatches.size() < groupingMinimumModels) {
        for (const auto& model : r.otherMatches) r.items.push_back(row(model));
        return r;
    }
    // Keys that differ only in case stay apart; the collator orders them.
    std::map<std::string, std::vector<AIModelReference>> groups;
    std::vector<std::string> keys;
    for (const auto& model : r.otherMatches) {
        auto& members = groups[ModelSearchPanel::modelPrefix(model)];
        // An empty group means the key is new, so each key is recorded once, in the order first
        // met. The stable sort keeps that order for keys that compare equal.
        if (members.empty()) keys.push_back(ModelSearchPanel::modelPrefix(model));
        members.push_back(model);
    }
    std::stable_sort(keys.begin(), keys.end(), groupKeyPrecedes);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const auto& members = groups[keys[index]];
        // Models without a prefix come last and get no heading, only the divider before them.
        if (!keys[index].empty()) r.items.push_back(AIProviderModelHeading{keys[index], static_cast<long long>(members.size())});
        for (const auto& model : members) r.items.push_back(row(model));
        if (index + 1 < keys.size()) r.items.push_back(AIProviderModelDivider{groupDividerPadding});
    }
    return r;
}

}  // namespace sonatrasettings
