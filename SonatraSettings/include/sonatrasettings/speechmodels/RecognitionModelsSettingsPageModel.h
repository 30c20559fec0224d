#pragma once

#include <sonatrasettings/providers/TranscriptionProviderItem.h>
#include <sonatrasettings/speechmodels/SpeechModelPageProviders.h>
#include <sonatrasettings/speechmodels/SpeechModelRowSpecs.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTab.h>

#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/providers/AIProviderValidationState.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/Scheduler.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// The one level the recognition models page pushes: the catalogue, opened on a tab.
struct RecognitionModelsRoute {
    TranscriptionModelsTab preferredTab = TranscriptionModelsTab::local;
    friend bool operator==(const RecognitionModelsRoute&, const RecognitionModelsRoute&) = default;
};

// The recognition models page without its widgets: the summary card's counts and title, the
// selected provider's row, the memory and advanced cards, the navigation path and the refresh
// of local model states that runs while the page is on screen. Main thread.
class RecognitionModelsSettingsPageModel : public SpeechModelPageProviders {
public:
    using UnloadPolicy = keelbase::LocalTranscriptionEngineUnloadPolicy;

    struct UnloadPolicyOption {
        UnloadPolicy policy;
        std::string title;
    };

    RecognitionModelsSettingsPageModel(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                       std::shared_ptr<const Catalogue> catalogue = builtInCatalogue());
    ~RecognitionModelsSettingsPageModel();
    RecognitionModelsSettingsPageModel(const RecognitionModelsSettingsPageModel&) = delete;
    RecognitionModelsSettingsPageModel& operator=(const RecognitionModelsSettingsPageModel&) = delete;

    static constexpr double refreshIntervalSeconds = 2;

    std::vector<RecognitionModelsRoute> navigationPath;

    // The summary card.
    std::optional<Descriptor> selectedProvider() const;
    bool selectedIsLocal() const;
    int installedLocalCount() const;
    std::string installedModelsTitle() const;
    TranscriptionModelsTab preferredTab(const std::optional<Descriptor>& provider) const;
    // Pushes the catalogue on the selected provider's tab.
    void openCatalogue();

    // The ASR model section.
    std::optional<TranscriptionProviderItem> selectedTranscriptionProviderItem() const;
    // A local model's status; a cloud service's last save or check, which its editor below does not repeat.
    std::optional<std::string> transcriptionProviderStatusMessage(const Descriptor& provider) const;
    bool isLocalModelLoadedInMemory(const Descriptor& provider) const;
    // The selected provider's summary row; none when no catalogue row is selected.
    std::optional<ProviderRowSpec> asrModelRow() const;

    // The memory card (shown for a local selection) and the advanced card.
    bool showsLocalModelMemorySection() const { return selectedIsLocal(); }
    static std::vector<UnloadPolicyOption> unloadPolicyOptions();
    // The option the stored policy is; none when it is not offered.
    std::optional<std::size_t> selectedUnloadPolicyIndex() const;
    void setUnloadPolicy(const UnloadPolicy& policy);
    bool showsLoadOnStartupRow() const;
    bool loadLocalModelOnStartup() const;
    void setLoadLocalModelOnStartup(bool load);
    std::string loadedMemoryText() const;
    bool showsUnloadButton() const;
    void unloadLocalModels() const;
    bool voiceActivityDetectionGatingEnabled() const;
    void setVoiceActivityDetectionGatingEnabled(bool enabled);
    bool voiceFocusEnabled() const;
    void setVoiceFocusEnabled(bool enabled);
    // Where voice focus cannot run, its switch is shown off and disabled with this reason; the
    // stored value stays. None where it can run.
    std::optional<std::string> voiceFocusUnavailableReason() const;

    // Whether what the page shows of the model (the settings, the local models' states and the
    // memory they take, the selected provider's check, whether voice focus can run) is other than
    // at the last call, which the model's changes() does not tell: it also signals every capture
    // snapshot of a dictation.
    bool takeModelChange();

    // The page on screen: a refresh now and every two seconds until it goes.
    void appear();
    void disappear();
    bool isRefreshing() const { return refreshing_; }

private:
    // What the page shows of the model beside the settings and the local models' states.
    struct Readings {
        std::vector<std::string> loadedLocalModelIDs;
        bool isLocalModelInitializing = false;
        std::int64_t loadedMemoryMB = 0;
        std::string loadedMemoryText;
        bool isVoiceFocusAvailable = false;
        keelbase::AIProviderValidationState selectedValidation;
        friend bool operator==(const Readings&, const Readings&) = default;
    };
    struct ShownModel {
        keelbase::SonatraSettings settings;
        std::map<std::string, keelbase::LocalTranscriptionModelState> localModelStates;
        Readings readings;
    };

    Readings readingsNow() const;
    void scheduleRefresh();
    void editSettings(const std::function<void(keelbase::SonatraSettings&)>& edit);

    std::optional<ShownModel> shownModel_;
    bool refreshing_ = false;
    platform::TimerHandle refreshTimer_;
};

}  // namespace sonatrasettings
