#pragma once

#include <sonatrasettings/aiproviders/AIProviderModelListing.h>
#include <sonatrasettings/StoredCredentialState.h>

#include <keelbase/providers/AIProviderCategory.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/settings/SonatraSettings.h>

#include <base/CancellationToken.h>
#include <base/NotificationCenter.h>

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace sonatrasettings {

class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

enum class TestStatus { idle, running, success };

// The sidebar's three groups in stored order, each with the number of models its
// configurations discovered.
struct AIProviderGroups {
    std::vector<keelbase::AIProviderConfiguration> local;
    std::vector<keelbase::AIProviderConfiguration> services;
    std::vector<keelbase::AIProviderConfiguration> custom;
    long long localModelsCount = 0;
    long long serviceModelsCount = 0;
    long long customModelsCount = 0;

    friend bool operator==(const AIProviderGroups&, const AIProviderGroups&) = default;
};

// What the detail column shows: nothing selected, the selected configuration, or that
// configuration greyed out because full privacy keeps it off the network.
enum class AIProviderDetailState { empty, enabled, disabled };

// The AI providers page without its widgets: the language-model provider configurations of the
// settings in a sidebar of three groups, the selected one's credentials, headers and checks, and
// the user's own compatible providers.
//
// Everything persisted goes through the settings model: the page reads the whole settings value,
// changes its copy and writes it back. Drafts, status lines and the refreshing set belong to the
// container's state, so they survive the page. The page watches the model, that state and the
// privacy switch, and after each change runs the change handlers whose value changed (old and
// new), then announces changed(). Of the model's changes it hears only those of what it shows
// (the selection, the configurations, the selected one's stored key): the model also signals
// every capture snapshot of a dictation.
//
// Under full privacy nothing here reaches a configuration that would leave the machine (a model
// service, a compatible provider at a remote address, any provider without a built-in template):
// it leaves the sidebar, its panel is disabled and no check of it runs, delayed or not.
//
// Checks, credential writes and deletions run as tasks on the main thread that hold the model,
// the container state and a weak pointer to this object: one that ends after the page is gone
// still lands its drafts, status lines and refreshing set, and reads the key as hidden. Time
// goes through platform::Scheduler::shared(). Main thread.
class AIProvidersSettingsPageModel final : public QObject {
    Q_OBJECT

public:
    // Stands in a key or header field for a stored secret that is not shown: 32 of the mask
    // character. A draft that holds the mask character is never stored.
    static const std::string apiKeyMaskString;
    static constexpr const char* apiKeyMaskCharacter = "\u2022";
    static bool holdsMask(const std::string& draft);
    static constexpr double autoCheckDelay = 1.0;
    static constexpr double testSuccessDuration = 2.0;
    static constexpr double selectedModelHighlightDuration = 0.6;
    // Posted with Alt held on the refresh button; the shell opens the model debugger.
    static constexpr const char* showModelDebuggerNotification = "Mirelune.ShowAIProviderModelDebugger";

    // The page's own values, in declaration order; they live while the page is shown.
    struct ViewState {
        // The pending or last delayed check; cancelling it stops a pending one.
        std::optional<base::CancellationToken> autoValidationTask;
        bool isShowingAdvancedSettingsPopover = false;
        bool isShowingMoreFiltersPopover = false;
        std::string modelSearchQuery;
        std::optional<std::string> hoveredModelID;
        std::set<std::string> favorites;
        std::set<std::string> selectedFilters;
        double filterBarHeight = 0;
        std::vector<std::string> currentFilterTags;
        std::optional<std::string> testRequestError;
        TestStatus testStatus = TestStatus::idle;
        bool isShowingDeleteConfirmation = false;
        bool isAPIKeyVisible = false;
        bool isSelectedModelHighlightActive = false;
        bool isOptionKeyPressed = false;
        bool isEditingDisplayName = false;
        std::string displayNameDraft;
        bool displayNameFieldFocused = false;
    };

    AIProvidersSettingsPageModel(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                 platform::UserDefaults& defaults, QObject* parent = nullptr);
    ~AIProvidersSettingsPageModel() override;

    SonatraSettingsModelProtocol& model() const { return model_; }
    const std::shared_ptr<SonatraSettingsContainerState>& state() const { return state_; }
    const ViewState& view() const { return view_; }

    // The appearance handler: reloads the selected configuration's drafts and favourites and
    // clears the search. The page calls it each time it comes on screen.
    void appear();
    // The page left the screen: its own values start again; a pending delayed check still runs.
    void disappear();

    // Derived from the current settings.
    std::string selectedAIProviderID() const;
    std::optional<keelbase::AIProviderConfiguration> selectedConfiguration() const;
    std::optional<keelbase::AIProviderDescriptor> selectedDescriptor() const;
    bool isFullPrivacy() const;
    AIProviderGroups groups() const;
    AIProviderDetailState detailState() const;
    static keelbase::AIProviderCategory category(const keelbase::AIProviderConfiguration& configuration);
    std::vector<keelbase::AIProviderConfiguration> visibleOpenAICompatibleConfigs(
        const std::vector<keelbase::AIProviderDescriptor>& descriptors, bool fullPrivacy) const;
    std::optional<keelbase::AIProviderConfiguration> aiProviderConfiguration(const std::string& id) const;
    void updateAIProviderConfiguration(const std::string& id, const std::function<void(keelbase::AIProviderConfiguration&)>& update);
    // Replaces the configuration's key draft and its headers' drafts by what is stored: the mask
    // or the key for a stored key, the mask for a stored secret header, the plain value otherwise.
    void updateDraftValues(const std::string& id);

    // The sidebar.
    static std::string sidebarDisplayName(const keelbase::AIProviderConfiguration& configuration);
    // Stores the selection, then reloads that configuration's drafts.
    void select(const std::string& id);

    // Custom providers and names.
    void addNewOpenAICompatibleProvider();
    void addNewAnthropicCompatibleProvider();
    // Deletes the configuration's stored key and header secrets first; only when all are gone
    // does the configuration go, with its favourites, drafts and status line.
    void deleteCustomCompatibleProvider(const std::string& id);
    bool canDeleteSelectedProvider() const;
    void showDeleteConfirmation();
    // The alert's buttons: Delete acts on the selection of the last change.
    void confirmDelete();
    void dismissDeleteConfirmation();
    void beginDisplayNameEdit(const keelbase::AIProviderConfiguration& configuration);
    void setDisplayNameDraft(const std::string& draft);
    void commitDisplayNameEdit(const keelbase::AIProviderConfiguration& configuration);
    void cancelDisplayNameEdit();

    // The key rows.
    std::string apiKeyDraft(const std::string& id) const;
    // The field's text after an edit. The first edit of the mask replaces it: what the field
    // shows around the typed text is the mask, and is dropped (see typedOverMask).
    void setAPIKeyDraft(const std::string& id, const std::string& draft);
    // What an edit of the mask typed: the edited text without the mask character.
    static std::string typedOverMask(const std::string& edited);
    bool hasStoredAPIKey(const std::string& id) const;
    // While the stored key is not known, what the key field says instead; it then takes no
    // input, and nothing saves, shows or removes a key.
    std::optional<std::string> apiKeyUnavailable(const std::string& id) const;
    // Whether the stored key's read failed, so its row offers to read the keychain again.
    bool apiKeyReadFailed(const std::string& id) const;
    void readStoredCredentialsAgain();
    // Trimmed; blank or not a URL is none.
    static std::optional<base::URL> baseURLFromText(const std::string& text);
    // Stores the base URL the text gives and marks the configuration not validated.
    void setBaseURLText(const std::string& id, const std::string& text);
    void setSelectedModelIDText(const std::string& id, const std::string& text);
    void saveAIProviderAPIKey(const std::string& id);
    void toggleAPIKeyVisibility(const std::string& id);
    void deleteAIProviderAPIKey(const std::string& id);
    // The configuration's last status line, and whether it reports a failure.
    std::optional<std::string> statusMessage(const std::string& id) const;
    static bool isFailureStatus(const std::string& message);

    // Headers.
    std::string headerDraft(const std::string& headerID) const;
    // As setAPIKeyDraft, for a header's value.
    void setHeaderDraft(const std::string& headerID, const std::string& draft);
    void addCustomHeader(const std::string& id);
    // Applies the change, then trims the name.
    void updateCustomHeader(const std::string& id, const std::string& headerID,
                            const std::function<void(keelbase::AIProviderCustomHeader&)>& update);
    void removeCustomHeader(const std::string& id, const std::string& headerID);
    void saveAIProviderCustomHeaderSecret(const std::string& id, const std::string& headerID);
    void deleteAIProviderCustomHeaderSecret(const std::string& id, const std::string& headerID);
    // The header row's switch: turning it off deletes a stored secret.
    void setHeaderSecret(const std::string& id, const std::string& headerID, bool isSecret);

    // Checks.
    void scheduleAutoValidation(const std::string& id);
    void scheduleAutoModelRefresh(const std::string& id);
    void validateAIProvider(const std::string& id);
    void refreshAIProviderModels(const std::string& id, bool persistDraftCredentials);
    void runTestRequest(const keelbase::AIProviderConfiguration& configuration);
    bool isTestButtonEnabled(const keelbase::AIProviderConfiguration& configuration) const;

    // The model list of the selected configuration.
    static std::vector<std::string> extractFilterTags(const std::vector<keelbase::AIModelReference>& models);
    AIProviderModelListing modelListing(const keelbase::AIProviderConfiguration& configuration) const;
    void setModelSearchQuery(const std::string& query);
    void toggleFilter(const std::string& tag);
    void setSelectedFilters(std::set<std::string> filters);
    void resetFilters();
    void setShowingMoreFiltersPopover(bool showing);
    void hoverEnter(const std::string& modelID);
    // Clears the hover only when no other row took it meanwhile.
    void hoverExit(const std::string& modelID);
    void toggleFavorite(const std::string& modelID, const std::string& id);
    // Makes the model the configuration's selected one and lights the model field.
    void selectModel(const std::string& modelID, const std::string& id);
    // Every call puts the light out 0.6 s after itself; none cancels another.
    void triggerSelectedModelHighlight();

    // The header.
    void setOptionKeyPressed(bool pressed);
    void setShowingAdvancedSettingsPopover(bool showing);
    // With Alt held, asks for the model debugger and refreshes nothing; else refreshes with
    // the typed credentials stored first.
    void refreshButtonClicked(const std::string& id);

    // A context of the tasks; public so the task functions in the source can reach it.
    struct Context;

Q_SIGNALS:
    void changed();

private:
    struct Seen {
        std::string selectedID;
        std::vector<keelbase::AIProviderConfiguration> configurations;
        std::map<std::string, std::string> apiKeys;
        std::map<std::string, std::string> headerValues;
        // The selected configuration's.
        StoredCredentialState apiKeyState;
        bool hasStoredAPIKey = false;
    };

    Context context() const;
    Seen seenNow() const;
    bool modelShowsOtherThanSeen() const;
    void observe();
    void runChangeHandlers(const Seen& old, const Seen& now);
    void loadFavorites(const std::string& id);
    void updateFilterTags(const std::string& id);
    void writeThenReloadDrafts(const keelbase::SonatraSettings& settings, const std::string& id);
    void resetForSelection(const std::string& id);
    void addCustomProvider(const std::string& templateID, const std::string& name, std::optional<std::int64_t> maxTokens);
    void scheduleCheck(const std::string& id, bool refresh);
    bool isKeptOffTheNetwork(const keelbase::AIProviderConfiguration& configuration) const;
    void announce() { Q_EMIT changed(); }

    SonatraSettingsModelProtocol& model_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    platform::UserDefaults& defaults_;
    ViewState view_;
    Seen seen_;
    std::optional<std::string> renderedSelectionID_;
    bool fullPrivacy_ = false;
    bool observing_ = false;
    bool observeAgain_ = false;
    base::ObserverRegistration privacyObserver_;
};

}  // namespace sonatrasettings
