#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>

#include "dashboard/overlays/DashboardOverlays.h"
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <keelbase/automation/AutomationScriptDecoder.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/ByteCountFormatter.h>
#include <base/Localizer.h>
#include <base/Text.h>
#include <platform/Accessibility.h>

#include <QPointer>

#include <algorithm>
#include <cstdio>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;

std::string stateText(std::string_view key) { return base::Localizer::string("MireluneFeature", key); }

bool holdsVisibleCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

}  // namespace

#define MIRELUNE_DASHBOARD_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(MireluneDashboardModel, kind, type, name)
MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_DASHBOARD_SETTER)
#undef MIRELUNE_DASHBOARD_SETTER

void MireluneDashboardModel::didSet_sonatraExecutionState(const keelbase::SonatraExecutionState&) {
    syncSelectMouseRoutingSuppression();
}

void MireluneDashboardModel::didSet_sonatraAutomationResultSummary(const std::optional<std::string>& previous) {
    // A new summary tells its own outcome; the canceller marks its summary after setting it.
    if (sonatraAutomationResultSummary() != previous) set_sonatraAutomationResultIsCancellation(false);
    if (sonatraAutomationResultSummary()) return;
    set_sonatraAutomationResultDetail(std::nullopt);
    set_sonatraAutomationProgressDetail(std::nullopt);
}

void MireluneDashboardModel::didSet_voiceOperationHistoryEnabled(bool) {
    StorageKeys.voiceOperationHistoryEnabled.write(voiceOperationHistoryEnabled(), defaults_);
    if (!voiceOperationHistoryEnabled() && settingsBridge_) settingsBridge_->stopVoiceOperationHistoryAudio();
}

void MireluneDashboardModel::didSet_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention previous) {
    if (voiceOperationHistoryRetention() == previous) return;
    if (voiceOperationHistoryStore_) voiceOperationHistoryStore_->setRetentionPolicy(voiceOperationHistoryRetention());
    if (settingsBridge_) settingsBridge_->refreshVoiceOperationHistoryEntries();
}

void MireluneDashboardModel::didSet_sonatraSettings(const keelbase::SonatraSettings& previous) {
    mirelunestorage::SonatraSettingsPersistence::save(sonatraSettings(), defaults_);
    updateEngineStoreUnloadPolicy();
    if (const auto device = selectedTranscriptionInputDevice()) audioCaptureController_->selectRoute(device->uid);
    voiceInput_->scheduleSelectedLocalModelStartupPreloadIfNeeded(previous);
}

void MireluneDashboardModel::didSet_isSimulateTypingEnabled(bool) { StorageKeys.simulateTyping.write(isSimulateTypingEnabled(), defaults_); }

void MireluneDashboardModel::didSet_simulateTypingSpeed(double) { StorageKeys.simulateTypingSpeed.write(simulateTypingSpeed(), defaults_); }

void MireluneDashboardModel::muteSystemAudioForDictation() { systemActions_->muteSystemAudioForDictation(); }

void MireluneDashboardModel::restoreSystemAudioAfterDictation() { systemActions_->restoreSystemAudioAfterDictation(); }

// In decimal megabytes, to the nearest, as the model sizes are given.
std::int64_t MireluneDashboardModel::loadedLocalModelsMemoryMB() const {
    return static_cast<std::int64_t>((loadedLocalModelsMemoryBytes() + 500'000) / 1'000'000);
}

std::string MireluneDashboardModel::loadedLocalModelsMemoryFormatted() const {
    const std::int64_t megabytes = loadedLocalModelsMemoryMB();
    if (megabytes == 0) return stateText("Dashboard.ZeroMegabytes");
    if (megabytes < 1000) return base::formatLocalized(stateText("Dashboard.MegabytesFormat"), {std::to_string(megabytes)});
    char gigabytes[32];
    std::snprintf(gigabytes, sizeof gigabytes, "%.1f", static_cast<float>(megabytes) / 1000.0f);
    return base::formatLocalized(stateText("Dashboard.GigabytesFormat"), {gigabytes});
}

std::string MireluneDashboardModel::voiceOperationHistoryAudioSizeFormatted() const {
    return base::formatByteCount(voiceOperationHistoryAudioSizeBytes(), base::ByteCountStyle::file);
}

std::int64_t MireluneDashboardModel::selectedOptionIndex() const { return overlayModel_->selectedOptionIndex(); }

void MireluneDashboardModel::setSelectedOptionIndex(std::int64_t index) { overlayModel_->set_selectedOptionIndex(index); }

const std::optional<mireluneoverlays::TranscriptionResultPresentation>& MireluneDashboardModel::transcriptionResultPresentation() const {
    return overlayModel_->transcriptionResultPresentation();
}

void MireluneDashboardModel::setTranscriptionResultPresentation(std::optional<mireluneoverlays::TranscriptionResultPresentation> presentation) {
    overlayModel_->set_transcriptionResultPresentation(std::move(presentation));
    syncSelectMouseRoutingSuppression();
}

const std::optional<mireluneoverlays::SonatraErrorPresentation>& MireluneDashboardModel::sonatraErrorPresentation() const {
    return overlayModel_->sonatraErrorPresentation();
}

void MireluneDashboardModel::setSonatraErrorPresentation(std::optional<mireluneoverlays::SonatraErrorPresentation> presentation) {
    overlayModel_->set_sonatraErrorPresentation(std::move(presentation));
    syncSelectMouseRoutingSuppression();
}

void MireluneDashboardModel::startSimulatedTyping(const std::string& text, bool isSelection) {
    if (activeTypingTask_) activeTypingTask_->cancel();
    const DashboardTask task;
    activeTypingTask_ = task;
    [](QPointer<MireluneDashboardModel> self, DashboardTask task, std::string text, bool isSelection) -> QCoro::Task<void> {
        if (!self || !self->systemInput_) co_return;
        const double speed = self->simulateTypingSpeed();
        DashboardSystemInput& input = *self->systemInput_;
        platform::Accessibility* const accessibility = self->environment_.accessibility.get();
        if (isSelection && accessibility && accessibility->isProcessTrusted()) {
            const auto target = input.focusedTextTarget();
            if (!target) {
                input.pasteTextReplacingSelection("", false);
            } else if (accessibility->isProcessTrusted()) {
                if (!target->element || !input.setSelectedText(*target, "")) input.pasteTextReplacingSelection("", false);
            }
        }
        auto simulatingKeyboardTyping = input.simulateKeyboardTyping(std::move(text), speed, task.token());
        co_await std::move(simulatingKeyboardTyping);
    }(QPointer<MireluneDashboardModel>(this), task, text, isSelection);
}

std::vector<std::string> MireluneDashboardModel::computerUseExecutableCandidates(const std::string& home) {
    return {home + "/.npm-global/bin/open-computer-use", home + "/.local/bin/open-computer-use", "/opt/homebrew/bin/open-computer-use",
            "/usr/local/bin/open-computer-use"};
}

std::vector<std::string> MireluneDashboardModel::browserUseExecutableCandidates(const std::string& home) {
    return {home + "/.npm-global/bin/open-browser-use", home + "/.npm-global/bin/obu", home + "/.local/bin/open-browser-use",
            home + "/.local/bin/obu", "/opt/homebrew/bin/open-browser-use", "/opt/homebrew/bin/obu",
            "/usr/local/bin/open-browser-use", "/usr/local/bin/obu"};
}

MireluneDashboardModel::AutomationDisplayMetadata MireluneDashboardModel::automationDisplayMetadata(
    const sonatra::SonatraAutomationProposal& proposal) {
    if (proposal.method == keelbase::AIAutomationMethod::scriptAutomation) {
        if (const auto decoded = keelbase::AutomationScriptDecoder::structuredProposal(proposal.proposedInstruction)) {
            std::optional<std::string> script;
            if (decoded->script && holdsVisibleCharacter(*decoded->script)) script = decoded->script;
            return {decoded->command, script, proposal.selectedModelProviderSummary()};
        }
    }
    return {proposal.confirmationDisplayText(), std::nullopt, proposal.selectedModelProviderSummary()};
}

}  // namespace mirelunefeature
