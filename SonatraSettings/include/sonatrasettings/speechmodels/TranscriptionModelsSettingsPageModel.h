#pragma once

#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>
#include <sonatrasettings/providers/TranscriptionProviderItem.h>
#include <sonatrasettings/speechmodels/SpeechModelRowSpecs.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterOption.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTab.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderPageFields.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderProcedure.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/NotificationCenter.h>

#include <platform/ui/Notifier.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace sonatrasettings {

class LocalModelMemoryWarningCoordinator;
class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

// The transcription models catalogue without its widgets: the view state, every list and count
// it shows, worked out afresh from the catalogue, the model and the view state on each call, the
// filter bar, the two sections with their rows, and the handlers that keep the view state
// consistent. It follows the privacy notification while it lives. Main thread.
class TranscriptionModelsSettingsPageModel {
public:
    using Descriptor = keelbase::TranscriptionProviderDescriptor;
    using Catalogue = TranscriptionModelsCatalogue::Catalogue;
    using Items = std::vector<TranscriptionProviderItem>;

    struct FilterChip {
        std::string title;
        bool isOn = false;
        std::function<void()> toggle;
    };

    // A titled group of rows; the rows of a local group are its items.
    struct LocalSubSection {
        std::string title;
        Items items;
    };
    struct CloudSubSection {
        std::string title;
        std::vector<Descriptor> providers;
    };

    TranscriptionModelsSettingsPageModel(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                         TranscriptionModelsTab initialSelectedTab,
                                         std::string locale = TranscriptionLanguageDisplay::processLocale(),
                                         std::shared_ptr<const Catalogue> catalogue = builtInCatalogue(),
                                         platform::UserDefaults* defaults = nullptr);
    TranscriptionModelsSettingsPageModel(const TranscriptionModelsSettingsPageModel&) = delete;
    TranscriptionModelsSettingsPageModel& operator=(const TranscriptionModelsSettingsPageModel&) = delete;

    static std::shared_ptr<const Catalogue> builtInCatalogue();

    // View state.
    TranscriptionModelsTab selectedTab;
    bool isDownloadSettingsPopoverPresented = false;
    std::string searchText;
    bool showsRealtimeOnly = false;
    bool showsTranslateOnly = false;
    bool showsSpeakerDiarizationOnly = false;
    bool showsTranslateToEnglishOnly = false;
    std::optional<std::string> selectedLanguageFilterCode;
    std::optional<std::string> secondarySettingsProviderID;
    // The expanded row, the verified look, the scroll target and the known configured providers.
    TranscriptionProviderPageFields& fields() { return fields_; }
    const TranscriptionProviderPageFields& fields() const { return fields_; }
    const std::shared_ptr<LocalModelMemoryWarningCoordinator>& memoryWarningCoordinator() const { return coordinator_; }
    const TranscriptionProviderProcedure& procedure() const { return procedure_; }
    SonatraSettingsModelProtocol& model() const { return model_; }
    const std::shared_ptr<SonatraSettingsContainerState>& state() const { return state_; }
    const std::string& locale() const { return locale_; }
    // Where the privacy switches and the download source are read.
    platform::UserDefaults& defaults() const;
    // Changes of the view state made here (the privacy notification's tab switch).
    platform::ui::Notifier& changes() { return changes_; }

    // Lists and counts.
    Catalogue localProviders() const;
    Catalogue cloudProviders() const;
    std::optional<keelbase::LocalTranscriptionModelState> localModelState(const Descriptor& provider) const;
    Catalogue installedLocalProviders() const;
    Catalogue availableLocalProviders() const;
    Catalogue appleLocalProviders() const;
    Catalogue visibleLocalProviders() const;
    Items installedLocalProviderItems() const;
    Items availableLocalProviderItems() const;
    Items appleLocalProviderItems() const;
    Items filteredInstalledLocalProviderItems() const;
    Items filteredAvailableLocalProviderItems() const;
    Items filteredAppleLocalProviderItems() const;
    Catalogue configuredCloudProviders() const;
    Catalogue availableCloudProviders() const;
    std::vector<std::string> configuredCloudProviderIDs() const { return procedure_.configuredCloudProviderIDs(); }
    bool providerMatchesSearch(const Descriptor& provider) const;
    bool localProviderMatchesOptionFilters(const Descriptor& provider) const;
    bool localProviderMatchesSelectedLanguage(const Descriptor& provider) const;
    bool localProviderMatchesFilters(const Descriptor& provider) const;
    bool cloudProviderMatchesFilters(const Descriptor& provider) const;
    bool hasPrimaryCredentialDraftOrStored(const Descriptor& provider) const { return procedure_.hasPrimaryCredentialDraftOrStored(provider); }
    std::vector<TranscriptionLanguageFilterOption> languageFilterOptions() const;
    bool isProviderReady(const std::string& providerID) const;
    int verifiedCloudCount() const;
    int installedLocalCount() const { return static_cast<int>(installedLocalProviders().size()); }

    // The frame.
    bool allowsRemoteASR() const;
    bool showsPrivacyBanner() const { return !allowsRemoteASR(); }
    bool showsTabSwitcher() const { return allowsRemoteASR(); }
    bool showsLocalSection() const { return selectedTab == TranscriptionModelsTab::local || !allowsRemoteASR(); }
    bool showsDownloadSettingsButton() const { return showsLocalSection(); }

    // Handlers.
    void appear();
    void privacySettingsChanged();
    void normalizeSelectedLanguageFilter();
    void syncKnownConfiguredCloudProviders() const { procedure_.syncKnownConfiguredCloudProviders(); }
    // The scroll target, taken: none afterwards, so the same row can be scrolled to again.
    std::optional<std::string> takeScrollTarget();
    void toggleExpansion(const std::string& providerID);

    // The filter bar: the chips of the current tab and whether the language picker shows.
    std::vector<FilterChip> filterChips();
    bool showsLanguagePicker() const;

    // The sections: the sub-sections that have rows, in order; the no-match text when none has.
    std::vector<LocalSubSection> localSubSections() const;
    std::vector<CloudSubSection> cloudSubSections() const;
    ProviderRowSpec localModelRow(const Descriptor& provider, const std::optional<keelbase::LocalTranscriptionModelState>& state) const;
    CloudModelRowSpec cloudModelRow(const Descriptor& provider);
    std::optional<std::string> transcriptionProviderStatusMessage(const Descriptor& provider) const;
    keelbase::AIProviderValidationState transcriptionProviderValidationState(const std::string& providerID) const {
        return procedure_.transcriptionProviderValidationState(providerID);
    }

    static std::string cloudRowIdentity(const std::string& providerID) { return "cloud-provider-" + providerID; }

private:
    Items itemsOf(const Catalogue& providers) const;
    Items filtered(const Items& items) const;
    Catalogue cloudWhere(bool configured) const;
    std::string searchableText(const Descriptor& provider) const;

    SonatraSettingsModelProtocol& model_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    std::string locale_;
    std::shared_ptr<const Catalogue> catalogue_;
    platform::UserDefaults* defaults_;
    TranscriptionProviderPageFields fields_;
    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_;
    TranscriptionProviderProcedure procedure_;
    platform::ui::Notifier changes_;
    base::ObserverRegistration privacyObserver_;
    mutable std::map<std::string, std::string> languageTitles_;
    mutable std::string matchedQuery_;
    mutable std::map<std::string, bool> matches_;
};

}  // namespace sonatrasettings
