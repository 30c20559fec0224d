#pragma once

#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>
#include <sonatrasettings/providers/TranscriptionProviderItem.h>
#include <sonatrasettings/speechmodels/SpeechModelPageProviders.h>
#include <sonatrasettings/speechmodels/SpeechModelRowSpecs.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterOption.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTab.h>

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

// The transcription models catalogue without its widgets: the view state, every list and count
// it shows, worked out afresh from the catalogue, the model and the view state on each call, the
// filter bar, the two sections with their rows, and the handlers that keep the view state
// consistent. It follows the privacy notification while it lives, and the model's changes, so
// that the cloud groups follow the keychain's answers. Main thread.
class TranscriptionModelsSettingsPageModel : public SpeechModelPageProviders {
public:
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
    const std::string& locale() const { return locale_; }
    // Where the privacy switches and the download source are read.
    platform::UserDefaults& defaults() const;
    // Changes of the view state made here (the privacy notification's tab switch).
    platform::ui::Notifier& changes() { return changes_; }

    // Lists and counts.
    Catalogue localProviders() const;
    Catalogue cloudProviders() const;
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
    Catalogue unreadableCloudProviders() const;
    Catalogue availableCloudProviders() const;
    std::vector<std::string> configuredCloudProviderIDs() const { return procedure_.configuredCloudProviderIDs(); }
    bool providerMatchesSearch(const Descriptor& provider) const;
    bool localProviderMatchesOptionFilters(const Descriptor& provider) const;
    bool localProviderMatchesSelectedLanguage(const Descriptor& provider) const;
    bool localProviderMatchesFilters(const Descriptor& provider) const;
    bool cloudProviderMatchesFilters(const Descriptor& provider) const;
    bool hasPrimaryCredentialDraftOrStored(const Descriptor& provider) const { return procedure_.hasPrimaryCredentialDraftOrStored(provider); }
    std::vector<TranscriptionLanguageFilterOption> languageFilterOptions() const;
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
    enum class CloudGroup { configured, unreadable, available };
    Catalogue cloudIn(CloudGroup group) const;
    std::string searchableText(const Descriptor& provider) const;

    std::string locale_;
    platform::UserDefaults* defaults_;
    platform::ui::Notifier changes_;
    base::ObserverRegistration privacyObserver_;
    mutable std::map<std::string, std::string> languageTitles_;
    mutable std::string matchedQuery_;
    mutable std::map<std::string, bool> matches_;
};

}  // namespace sonatrasettings
