#pragma once

#include <scoutlane/ModelSearchPanelRendering.h>
#include <scoutlane/MoreFiltersPopoverView.h>
#include <scoutlane/ModelSearchProviderScope.h>

#include <keelbase/providers/AIModelReference.h>
#include <platform/UserDefaults.h>
#include <platform/ui/Binding.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scoutlane {

// What the host hands the panel; it calls update() whenever these may have changed.
struct ModelSearchPanelInputs {
    std::vector<keelbase::AIModelReference> models;
    std::vector<ModelSearchProviderScope> providerScopes;
    platform::ui::Binding<std::optional<std::string>> selectedModelID;
    std::optional<std::string> selectedProviderID;
    std::function<void(const keelbase::AIModelReference&)> onSelect;
};

// The panel's own state, which starts anew each time a panel is shown.
struct ModelSearchPanelState {
    std::string modelSearchQuery;
    std::optional<std::string> activeProviderID;
    std::set<std::string> selectedFilters;
    std::set<std::string> favorites;  // model keys
    std::optional<std::string> hoveredModelKey;
    bool isShowingMoreFiltersPopover = false;
    bool showScrollToTop = false;

    friend bool operator==(const ModelSearchPanelState&, const ModelSearchPanelState&) = default;
};

// A scroll the list should make to the row element carrying `key`.
struct ModelSearchPanelScroll {
    std::string key;
    bool isFirstShown = false;  // the delayed, unanimated scroll of a panel just shown

    friend bool operator==(const ModelSearchPanelScroll&, const ModelSearchPanelScroll&) = default;
};

// The model search panel's view model: picks one model of the providers' reported models.
// Main thread only; favourites are read and written at once in `defaults`.
class ModelSearchPanel {
public:
    explicit ModelSearchPanel(ModelSearchPanelInputs inputs,
                              platform::UserDefaults& defaults = platform::UserDefaults::standard());

    // The first call after the panel is shown synchronises the provider and loads favourites;
    // later calls run the reactions of the inputs that changed. Gives the scroll to make, if any.
    std::optional<ModelSearchPanelScroll> update(ModelSearchPanelInputs inputs);

    const ModelSearchPanelInputs& inputs() const { return inputs_; }
    const ModelSearchPanelState& state() const { return state_; }

    std::vector<ModelSearchProviderScope> visibleProviderScopes() const;
    std::optional<std::string> resolvedActiveProviderID(const std::vector<ModelSearchProviderScope>& in) const;
    std::vector<keelbase::AIModelReference> models(const std::optional<std::string>& matchingProviderID) const;
    void syncSelectedProvider();
    std::optional<std::string> selectedModelKey() const;
    bool isSelected(const keelbase::AIModelReference& model) const;
    void loadFavorites();
    void toggleFavorite(const std::string& modelID, const std::string& providerID);

    ModelSearchPanelRendering render() const;

    // The user's actions.
    void setSearchQuery(std::string query);
    void choose(const keelbase::AIModelReference& model);
    void hoverEnter(const std::string& modelKey);
    void hoverExit(const std::string& modelKey);
    void chooseProvider(const std::string& providerID);
    void toggleFilter(const std::string& tag);
    void resetFilters();
    void setShowingMoreFilters(bool showing);
    // The popover's content over this drawing's tags (in tag order) and provider models, editing
    // this panel's filters; it must not outlive the panel.
    MoreFiltersPopoverView moreFiltersPopover(const ModelSearchPanelRendering& rendering);
    // The top anchor's offset in the scroll view (10 at rest, smaller as the list scrolls).
    void scrollOffsetChanged(double offset);

    // Pure helpers, shared with the AI providers page.
    static std::vector<std::string> extractFilterTags(const std::vector<keelbase::AIModelReference>& from);
    static long long countForTag(std::string_view tag, const std::vector<keelbase::AIModelReference>& in);
    static std::string modelPrefix(const keelbase::AIModelReference& model);

private:
    void pruneFilters();
    std::optional<std::string> selectedModelID() const;
    bool isSelected(const keelbase::AIModelReference& model, const std::optional<std::string>& selectedKey) const;
    std::vector<ModelListItem> listItems(const ModelSearchPanelRendering& rendering) const;

    ModelSearchPanelInputs inputs_;
    platform::UserDefaults& defaults_;
    ModelSearchPanelState state_;
    std::optional<std::string> seenSelectedModelID_;
    bool hasBeenShown_ = false;
};

}  // namespace scoutlane
