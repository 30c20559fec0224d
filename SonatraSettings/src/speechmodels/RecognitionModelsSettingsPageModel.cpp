#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPageModel.h>

#include "../SonatraSettingsStrings.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <algorithm>

namespace sonatrasettings {

using RecognitionPage = RecognitionModelsSettingsPageModel;

namespace {

// The unload button's task goes on by itself.
void startUnloading(QCoro::Task<void> task) { (void)task; }

}  // namespace

RecognitionPage::RecognitionModelsSettingsPageModel(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                              std::shared_ptr<const Catalogue> catalogue)
    : SpeechModelPageProviders(TranscriptionProviderProcedure::Variant::recognitionModels, model, std::move(state), std::move(catalogue)) {}

RecognitionPage::~RecognitionModelsSettingsPageModel() { refreshTimer_.cancel(); }

// Summary card

std::optional<RecognitionPage::Descriptor> RecognitionPage::selectedProvider() const {
    const auto* row = TranscriptionModelsCatalogue::provider(*catalogue_, model_.sonatraSettings().selectedTranscriptionProviderID);
    return row ? std::optional(*row) : std::nullopt;
}

bool RecognitionPage::selectedIsLocal() const {
    const auto provider = selectedProvider();
    return provider && provider->backend.localModel();
}

int RecognitionPage::installedLocalCount() const {
    return static_cast<int>(std::count_if(catalogue_->begin(), catalogue_->end(), [this](const Descriptor& row) {
        const auto state = localModelState(row);
        return row.backend.localModel() && state && state->isDownloaded;
    }));
}

std::string RecognitionPage::installedModelsTitle() const {
    std::string title = localizedFormat("Transcription.LocalModelsInstalledFormat", {std::to_string(installedLocalCount())});
    if (const int verified = verifiedCloudCount(); verified >= 1)
        title += " \u2022 " + localizedFormat("Transcription.CloudModelsVerifiedFormat", {std::to_string(verified)});
    return title;
}

TranscriptionModelsTab RecognitionPage::preferredTab(const std::optional<Descriptor>& provider) const {
    return provider && provider->backend.cloudProvider() ? TranscriptionModelsTab::cloud : TranscriptionModelsTab::local;
}

void RecognitionPage::openCatalogue() { navigationPath.push_back({preferredTab(selectedProvider())}); }

// ASR model section

std::optional<TranscriptionProviderItem> RecognitionPage::selectedTranscriptionProviderItem() const {
    const auto provider = selectedProvider();
    if (!provider) return std::nullopt;
    return TranscriptionProviderItem{*provider, localModelState(*provider)};
}

// The system recogniser is never loaded by the application, and a cloud service has nothing to load.
bool RecognitionPage::isLocalModelLoadedInMemory(const Descriptor& provider) const {
    const auto* local = provider.backend.localModel();
    if (!local || local->artifactFormat == keelbase::LocalTranscriptionArtifactFormat::systemSpeech) return true;
    const auto loaded = model_.loadedLocalModelIDs();
    return std::find(loaded.begin(), loaded.end(), local->id) != loaded.end();
}

std::optional<std::string> RecognitionPage::transcriptionProviderStatusMessage(const Descriptor& provider) const {
    if (provider.backend.localModel()) return localModelStatusMessage(provider);
    const auto& messages = state_->transcriptionProviderStatusMessages();
    const auto found = messages.find(provider.id);
    return found == messages.end() ? std::nullopt : std::optional(found->second);
}

std::optional<ProviderRowSpec> RecognitionPage::asrModelRow() const {
    const auto item = selectedTranscriptionProviderItem();
    if (!item) return std::nullopt;
    const auto& provider = item->provider;
    const auto* local = provider.backend.localModel();
    const std::string modelID = local ? local->id : std::string();
    const auto procedure = procedure_;
    ProviderRowSpec rowSpec;
    auto& row = rowSpec.row;
    row.provider = provider;
    row.isActive = true;
    row.localState = item->state;
    row.isInstalling = local && state_->installingLocalModelIDs().contains(modelID);
    row.statusMessage = transcriptionProviderStatusMessage(provider);
    row.presentation = TranscriptionProviderRowPresentation::summary;
    row.showsSelectionHighlight = false;
    row.showsNavigationChevron = false;
    row.isModelLoadedInMemory = isLocalModelLoadedInMemory(provider);
    row.isLoadingModelIntoMemory = model_.isLocalModelInitializing();
    row.onLoadToMemory = [procedure, provider] { procedure.loadLocalTranscriptionModelIntoMemory(provider); };
    row.hasInlineDetailsView = true;
    row.select = [] {};
    row.install = [procedure, modelID, local] {
        if (local) procedure.installLocalTranscriptionModel(modelID);
    };
    row.cancel = [procedure, modelID, local] {
        if (local) procedure.cancelLocalTranscriptionModelInstall(modelID);
    };
    row.isSettingsPresented = platform::ui::Binding<bool>::constant(false);
    rowSpec.inlineDetails = configurationContent(provider, true);
    return rowSpec;
}

// Cards

std::vector<RecognitionPage::UnloadPolicyOption> RecognitionPage::unloadPolicyOptions() {
    std::vector<UnloadPolicyOption> options;
    for (const auto& policy : UnloadPolicy::options())
        if (policy != UnloadPolicy::immediately()) options.push_back({policy, policy.displayName()});
    return options;
}

std::optional<std::size_t> RecognitionPage::selectedUnloadPolicyIndex() const {
    const auto options = unloadPolicyOptions();
    const auto stored = model_.sonatraSettings().localModelUnloadPolicy;
    for (std::size_t index = 0; index < options.size(); ++index)
        if (options[index].policy == stored) return index;
    return std::nullopt;
}

void RecognitionPage::editSettings(const std::function<void(keelbase::SonatraSettings&)>& edit) {
    auto settings = model_.sonatraSettings();
    edit(settings);
    model_.setSonatraSettings(settings);
}

void RecognitionPage::setUnloadPolicy(const UnloadPolicy& policy) {
    editSettings([&](auto& settings) { settings.localModelUnloadPolicy = policy; });
}
bool RecognitionPage::showsLoadOnStartupRow() const { return model_.sonatraSettings().localModelUnloadPolicy == UnloadPolicy::never(); }
bool RecognitionPage::loadLocalModelOnStartup() const { return model_.sonatraSettings().loadLocalModelOnStartup; }
void RecognitionPage::setLoadLocalModelOnStartup(bool load) {
    editSettings([&](auto& settings) { settings.loadLocalModelOnStartup = load; });
}
std::string RecognitionPage::loadedMemoryText() const { return model_.loadedLocalModelsMemoryFormatted(); }
bool RecognitionPage::showsUnloadButton() const { return model_.loadedLocalModelsMemoryMB() >= 1; }
void RecognitionPage::unloadLocalModels() const { startUnloading(model_.unloadLocalModels()); }
bool RecognitionPage::voiceActivityDetectionGatingEnabled() const { return model_.sonatraSettings().voiceActivityDetectionGatingEnabled; }
void RecognitionPage::setVoiceActivityDetectionGatingEnabled(bool enabled) {
    editSettings([&](auto& settings) { settings.voiceActivityDetectionGatingEnabled = enabled; });
}
bool RecognitionPage::voiceFocusEnabled() const { return model_.sonatraSettings().voiceFocusEnabled; }
std::optional<std::string> RecognitionPage::voiceFocusUnavailableReason() const {
    if (model_.isVoiceFocusAvailable()) return std::nullopt;
    return "Not available on this system: it needs an on-device speaker isolation engine, which this build does not have. Your "
           "choice is kept.";
}
void RecognitionPage::setVoiceFocusEnabled(bool enabled) {
    editSettings([&](auto& settings) { settings.voiceFocusEnabled = enabled; });
}

// Refresh

RecognitionPage::Readings RecognitionPage::readingsNow() const {
    return {model_.loadedLocalModelIDs(),
            model_.isLocalModelInitializing(),
            model_.loadedLocalModelsMemoryMB(),
            model_.loadedLocalModelsMemoryFormatted(),
            model_.isVoiceFocusAvailable(),
            procedure_.transcriptionProviderValidationState(model_.sonatraSettings().selectedTranscriptionProviderID)};
}

// The settings and the states are compared in place and copied only when they changed.
bool RecognitionPage::takeModelChange() {
    Readings readings = readingsNow();
    const auto& settings = model_.sonatraSettings();
    const auto& states = model_.localTranscriptionModelStates();
    if (shownModel_ && shownModel_->readings == readings && shownModel_->localModelStates == states && shownModel_->settings == settings)
        return false;
    shownModel_ = ShownModel{settings, states, std::move(readings)};
    return true;
}

void RecognitionPage::appear() {
    if (refreshing_) return;
    refreshing_ = true;
    model_.refreshLocalTranscriptionModelStates();
    scheduleRefresh();
}

void RecognitionPage::disappear() {
    refreshing_ = false;
    refreshTimer_.cancel();
}

void RecognitionPage::scheduleRefresh() {
    refreshTimer_ = platform::Scheduler::shared().after(platform::Duration(refreshIntervalSeconds), [this] {
        if (!refreshing_) return;
        model_.refreshLocalTranscriptionModelStates();
        scheduleRefresh();
    });
}

}  // namespace sonatrasettings
