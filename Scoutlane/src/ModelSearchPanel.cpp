/*
 * Holds the state behind the model search panel: the active provider tab, the query, filters,
 * favourites and hovered row. The owner passes fresh inputs to update, which compares them with
 * the last ones, repairs the state that depends on them and may return a scroll request. The small
 * setters change the state and announce nothing, so the caller has to render again afterwards. A
 * model is known here by its key, provider and ID joined by "::", because the same ID can occur
 * under several providers.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <mirelunestorage/ModelFavoritesStorage.h>

#include <algorithm>

namespace scoutlane {

using keelbase::AIModelReference;

namespace {

bool hasScope(const std::vector<ModelSearchProviderScope>& scopes, const std::string& providerID) {
    return std::any_of(scopes.begin(), scopes.end(), [&](const auto& scope) { return scope.providerID == providerID; });
}

// The result points into the vector passed in, so it lasts only while that vector is unchanged.
// Without a provider the first model with the ID wins, whoever offers it.
const AIModelReference* firstModel(const std::vector<AIModelReference>& models, const std::string& id,
                                   const std::optional<std::string>& providerID = std::nullopt) {
    const auto found = std::find_if(models.begin(), models.end(), [&](const auto& model) {
        return model.id == id && (!providerID || model.providerID == *providerID);
    });
    return found == models.end() ? nullptr : &*found;
}

}  // namespace

ModelSearchPanel::ModelSearchPanel(ModelSearchPanelInputs inputs, platform::UserDefaults& defaults)
    : inputs_(std::move(inputs)), defaults_(defaults) {
    seenSelectedModelID_ = selectedModelID();
}

std::optional<std::string> ModelSearchPanel::selectedModelID() const {
    return inputs_.selectedModelID.get ? inputs_.selectedModelID.get() : std::nullopt;
}

std::optional<ModelSearchPanelScroll> ModelSearchPanel::update(ModelSearchPanelInputs inputs) {
    const bool scopesChanged = inputs.providerScopes != inputs_.providerScopes;
    const bool modelsChanged = inputs.models != inputs_.models;
    const bool providerChanged = inputs.selectedProviderID != inputs_.selectedProviderID;
    inputs_ = std::move(inputs);
    const auto selected = selectedModelID();
    // The selection comes through a getter, and the old getter may already return the new value,
    // so it is compared with the value last seen instead.
    const bool selectionChanged = selected != seenSelectedModelID_;
    seenSelectedModelID_ = selected;

    // The first call sets everything up whatever has changed, and its scroll request is marked as
    // the first showing.
    if (!hasBeenShown_) {
        hasBeenShown_ = true;
        syncSelectedProvider();
        loadFavorites();
        if (auto key = selectedModelKey()) return ModelSearchPanelScroll{*key, true};
        return std::nullopt;
    }
    std::optional<ModelSearchPanelScroll> scroll;
    if (selectionChanged) {
        syncSelectedProvider();
        if (selected) {
            if (auto key = selectedModelKey()) scroll = ModelSearchPanelScroll{*key, false};
        }
    }
    if (providerChanged) syncSelectedProvider();
    // The provider is settled before pruning, because pruneFilters takes its tags from the active
    // one.
    if (scopesChanged) {
        syncSelectedProvider();
        pruneFilters();
    }
    if (modelsChanged) {
        loadFavorites();
        pruneFilters();
    }
    return scroll;
}

std::vector<ModelSearchProviderScope> ModelSearchPanel::visibleProviderScopes() const {
    std::vector<ModelSearchProviderScope> visible;
    std::copy_if(inputs_.providerScopes.begin(), inputs_.providerScopes.end(), std::back_inserter(visible),
                 [](const auto& scope) { return scope.modelCount > 0; });
    return visible;
}

// Works out a tab without storing it, so render has a valid one even when the stored choice has
// lost its models: the stored tab, then the inputs' provider, then the first visible scope.
std::optional<std::string> ModelSearchPanel::resolvedActiveProviderID(
    const std::vector<ModelSearchProviderScope>& in) const {
    if (in.empty()) return std::nullopt;
    if (state_.activeProviderID && hasScope(in, *state_.activeProviderID)) return state_.activeProviderID;
    if (inputs_.selectedProviderID && hasScope(in, *inputs_.selectedProviderID)) return inputs_.selectedProviderID;
    return in.front().providerID;
}

std::vector<AIModelReference> ModelSearchPanel::models(const std::optional<std::string>& matchingProviderID) const {
    if (!matchingProviderID) return inputs_.models;
    std::vector<AIModelReference> matching;
    std::copy_if(inputs_.models.begin(), inputs_.models.end(), std::back_inserter(matching),
                 [&](const auto& model) { return model.providerID == *matchingProviderID; });
    return matching;
}

void ModelSearchPanel::syncSelectedProvider() {
    const auto visible = visibleProviderScopes();
    if (visible.empty()) {
        state_.activeProviderID.reset();
        return;
    }
    const auto selected = selectedModelID();
    const auto& selectedProvider = inputs_.selectedProviderID;
    // A listed selection beats the tab the user is on; failing that, the current tab stays while
    // it is visible. The later steps apply when there is no usable tab: the inputs' provider, then
    // the provider of the first model with the selected ID, then the first scope.
    if (selected && selectedProvider && firstModel(inputs_.models, *selected, selectedProvider) &&
        hasScope(visible, *selectedProvider)) {
        state_.activeProviderID = selectedProvider;
        return;
    }
    if (state_.activeProviderID && hasScope(visible, *state_.activeProviderID)) return;
    if (selectedProvider && hasScope(visible, *selectedProvider)) {
        state_.activeProviderID = selectedProvider;
        return;
    }
    if (selected) {
        if (const auto* model = firstModel(inputs_.models, *selected); model && hasScope(visible, model->providerID)) {
            state_.activeProviderID = model->providerID;
            return;
        }
    }
    state_.activeProviderID = visible.front().providerID;
}

std::optional<std::string> ModelSearchPanel::selectedModelKey() const {
    const auto selected = selectedModelID();
    if (!selected) return std::nullopt;
    const auto& provider = inputs_.selectedProviderID;
    // The exact pair comes first: provider "a" and ID "x/y" give "a::x/y". If that pair is not
    // listed, the first model with the ID stands in.
    if (provider && firstModel(inputs_.models, *selected, provider)) return *provider + "::" + *selected;
    if (const auto* model = firstModel(inputs_.models, *selected)) return modelSearchPanelKey(*model);
    return std::nullopt;
}

bool ModelSearchPanel::isSelected(const AIModelReference& model) const { return isSelected(model, selectedModelKey()); }

// Takes the key ready-made so a list can be marked without searching the models again for each
// row. With no provider in the inputs, the key picks one provider's model out of several that
// share the ID.
bool ModelSearchPanel::isSelected(const AIModelReference& model, const std::optional<std::string>& selectedKey) const {
    if (selectedModelID() != model.id) return false;
    if (inputs_.selectedProviderID) return model.providerID == *inputs_.selectedProviderID;
    return selectedKey == modelSearchPanelKey(model);
}

void ModelSearchPanel::loadFavorites() {
    std::set<std::string> providers;
    for (const auto& model : inputs_.models) providers.insert(model.providerID);
    std::set<std::string> favorites;
    for (const auto& provider : providers) {
        for (const auto& id : mirelunestorage::ModelFavoritesStorage::defaultsKey(provider).read(defaults_)) {
            favorites.insert(provider + "::" + id);
        }
    }
    state_.favorites = std::move(favorites);
}

void ModelSearchPanel::toggleFavorite(const std::string& modelID, const std::string& providerID) {
    const auto key = mirelunestorage::ModelFavoritesStorage::defaultsKey(providerID);
    auto stored = key.read(defaults_);
    const std::string modelKey = providerID + "::" + modelID;
    // The stored list decides, so a favourite another panel changed meanwhile flips the right way.
    if (std::find(stored.begin(), stored.end(), modelID) != stored.end()) {
        std::erase(stored, modelID);
        state_.favorites.erase(modelKey);
    } else {
        stored.push_back(modelID);
        state_.favorites.insert(modelKey);
    }
    key.write(stored, defaults_);
}

void ModelSearchPanel::setSearchQuery(std::string query) { state_.modelSearchQuery = std::move(query); }

void ModelSearchPanel::choose(const AIModelReference& model) {
    state_.activeProviderID = model.providerID;
    // The binding carries an ID alone, so it is written just when the inputs name no provider;
    // otherwise onSelect, which gets the whole model, has to pass the choice on.
    if (!inputs_.selectedProviderID && selectedModelID() != model.id && inputs_.selectedModelID.set) {
        inputs_.selectedModelID.set(model.id);
    }
    if (inputs_.onSelect) inputs_.onSelect(model);
}

void ModelSearchPanel::hoverEnter(const std::string& modelKey) { state_.hoveredModelKey = modelKey; }

void ModelSearchPanel::hoverExit(const std::string& modelKey) {
    // Enter for the next row may come before exit for the last one, and a late exit must not clear
    // the newer hover.
    if (state_.hoveredModelKey == modelKey) state_.hoveredModelKey.reset();
}

// Filters are tags of the old provider's models, so they go with it. The query stays and applies
// to the new tab.
void ModelSearchPanel::chooseProvider(const std::string& providerID) {
    state_.activeProviderID = providerID;
    state_.selectedFilters.clear();
    state_.hoveredModelKey.reset();
    state_.showScrollToTop = false;
}

void ModelSearchPanel::toggleFilter(const std::string& tag) {
    if (!state_.selectedFilters.erase(tag)) state_.selectedFilters.insert(tag);
}

void ModelSearchPanel::resetFilters() { state_.selectedFilters.clear(); }

void ModelSearchPanel::setShowingMoreFilters(bool showing) { state_.isShowingMoreFiltersPopover = showing; }

MoreFiltersPopoverView ModelSearchPanel::moreFiltersPopover(const ModelSearchPanelRendering& rendering) {
    return {rendering.filterTags, rendering.providerModels,
            platform::ui::Binding<std::set<std::string>>::over(state_.selectedFilters)};
}

// Offsets fall below zero as the list scrolls down: -41 shows the button, -40 does not.
void ModelSearchPanel::scrollOffsetChanged(double offset) { state_.showScrollToTop = offset < -40; }

// A filter whose tag has gone would have no chip to switch it off, yet would still narrow the
// list.
void ModelSearchPanel::pruneFilters() {
    const auto tags = extractFilterTags(models(resolvedActiveProviderID(visibleProviderScopes())));
    std::erase_if(state_.selectedFilters,
                  [&](const auto& tag) { return std::find(tags.begin(), tags.end(), tag) == tags.end(); });
}

}  // namespace scoutlane
