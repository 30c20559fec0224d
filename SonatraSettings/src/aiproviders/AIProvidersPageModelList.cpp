// The page's model list and header actions.
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <sonatrasettings/SonatraSettingsContainerState.h>

#include <mirelunestorage/ModelFavoritesStorage.h>

#include <scoutlane/ModelSearchPanel.h>

#include <platform/Scheduler.h>

#include <QPointer>

namespace sonatrasettings {

using keelbase::AIProviderConfiguration;

std::vector<std::string> AIProvidersSettingsPageModel::extractFilterTags(const std::vector<keelbase::AIModelReference>& models) {
    return scoutlane::ModelSearchPanel::extractFilterTags(models);
}

// Copies the page's view values and the container's refreshing mark into the inputs and leaves
// every decision to AIProviderModelListing::make().
AIProviderModelListing AIProvidersSettingsPageModel::modelListing(const AIProviderConfiguration& configuration) const {
    AIProviderModelListInputs inputs;
    inputs.discoveredModels = configuration.discoveredModels;
    // The selected model comes from the stored configuration and not from the argument, so the
    // marked row follows selectModel() even when the caller holds an older copy. If nothing is
    // stored under the id, no selected model is passed on.
    if (const auto stored = aiProviderConfiguration(configuration.id)) inputs.selectedModelID = stored->selectedModelID;
    inputs.modelSearchQuery = view_.modelSearchQuery;
    inputs.selectedFilters = view_.selectedFilters;
    inputs.currentFilterTags = view_.currentFilterTags;
    inputs.favorites = view_.favorites;
    inputs.hoveredModelID = view_.hoveredModelID;
    inputs.isRefreshing = state_->refreshingAIProviderIDs().contains(configuration.id);
    return AIProviderModelListing::make(inputs);
}

void AIProvidersSettingsPageModel::setModelSearchQuery(const std::string& query) {
    if (view_.modelSearchQuery == query) return;
    view_.modelSearchQuery = query;
    announce();
}

void AIProvidersSettingsPageModel::toggleFilter(const std::string& tag) {
    // erase() returns how many entries it removed, so 0 means the tag was not selected and has to
    // be added.
    if (!view_.selectedFilters.erase(tag)) view_.selectedFilters.insert(tag);
    announce();
}

void AIProvidersSettingsPageModel::setSelectedFilters(std::set<std::string> filters) {
    view_.selectedFilters = std::move(filters);
    announce();
}

void AIProvidersSettingsPageModel::resetFilters() { setSelectedFilters({}); }

void AIProvidersSettingsPageModel::setShowingMoreFiltersPopover(bool showing) {
    view_.isShowingMoreFiltersPopover = showing;
    announce();
}

void AIProvidersSettingsPageModel::hoverEnter(const std::string& modelID) {
    // Entering the same row again announces nothing, which spares a redraw.
    if (view_.hoveredModelID == modelID) return;
    view_.hoveredModelID = modelID;
    announce();
}

void AIProvidersSettingsPageModel::hoverExit(const std::string& modelID) {
    // Only the row still marked may clear the mark. If the pointer moves from a to b and the enter
    // of b arrives first, the late exit of a must not remove b.
    if (view_.hoveredModelID != modelID) return;
    view_.hoveredModelID.reset();
    announce();
}

void AIProvidersSettingsPageModel::toggleFavorite(const std::string& modelID, const std::string& id) {
    if (!view_.favorites.erase(modelID)) view_.favorites.insert(modelID);
    // Writes the whole set under the key of this provider, so id has to be the provider whose
    // favorites the view currently holds.
    mirelunestorage::ModelFavoritesStorage::defaultsKey(id).write(std::vector<std::string>(view_.favorites.begin(), view_.favorites.end()),
                                                                  defaults_);
    announce();
}

// The highlight starts on every call, also when the model was already the selected one.
void AIProvidersSettingsPageModel::selectModel(const std::string& modelID, const std::string& id) {
    updateAIProviderConfiguration(id, [&](AIProviderConfiguration& stored) { stored.selectedModelID = modelID; });
    triggerSelectedModelHighlight();
}

void AIProvidersSettingsPageModel::triggerSelectedModelHighlight() {
    view_.isSelectedModelHighlightActive = true;
    announce();
    // The page can be destroyed before the delay ends. The guarded pointer is null by then, where
    // a captured this would dangle.
    platform::Scheduler::shared().after(platform::Duration(selectedModelHighlightDuration), [self = QPointer(this)] {
        if (!self) return;
        self->view_.isSelectedModelHighlightActive = false;
        self->announce();
    });
}

void AIProvidersSettingsPageModel::setOptionKeyPressed(bool pressed) {
    if (view_.isOptionKeyPressed == pressed) return;
    view_.isOptionKeyPressed = pressed;
    announce();
}

void AIProvidersSettingsPageModel::setShowingAdvancedSettingsPopover(bool showing) {
    if (view_.isShowingAdvancedSettingsPopover == showing) return;
    view_.isShowingAdvancedSettingsPopover = showing;
    announce();
}

void AIProvidersSettingsPageModel::refreshButtonClicked(const std::string& id) {
    // With the option key held the click only posts the notification; no refresh is started and id
    // is not used.
    if (view_.isOptionKeyPressed) {
        base::NotificationCenter::defaultCenter().post(showModelDebuggerNotification);
        return;
    }
    refreshAIProviderModels(id, true);
}

}  // namespace sonatrasettings
