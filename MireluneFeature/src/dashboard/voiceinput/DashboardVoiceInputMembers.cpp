#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <keelbase/audio/AudioInputDevice.h>

namespace mirelunefeature {

std::optional<keelbase::AudioInputDevice> MireluneDashboardModel::selectedTranscriptionInputDevice() const {
    return voiceInput_->selectedTranscriptionInputDevice();
}
bool MireluneDashboardModel::startSystemMicrophoneVoiceCaptureIfReady(bool requestRouteRefreshIfMissing) {
    return voiceInput_->startSystemMicrophoneVoiceCaptureIfReady(requestRouteRefreshIfMissing);
}
void MireluneDashboardModel::handleDecodedVoiceAudio(const sondrift::DecodedVoiceAudio& audio) {
    voiceInput_->handleDecodedVoiceAudio(audio);
}
void MireluneDashboardModel::handleAudioCaptureSnapshot(const sondrift::AudioCaptureDebugSnapshot& snapshot) {
    voiceInput_->handleAudioCaptureSnapshot(snapshot);
}
void MireluneDashboardModel::refreshAudioRoutes() { voiceInput_->refreshAudioRoutes(); }
void MireluneDashboardModel::selectAudioRoute(const std::string& uid) { voiceInput_->selectAudioRoute(uid); }

void MireluneDashboardModel::handleRemoteTranscriptionAction(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase,
                                                             std::optional<std::string> promptID) {
    voiceInput_->handleRemoteTranscriptionAction(command, phase, std::move(promptID));
}
void MireluneDashboardModel::handleRemoteAIAutomationAction(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase,
                                                            keelbase::AIAutomationMethod method) {
    voiceInput_->handleRemoteAIAutomationAction(command, phase, method);
}
bool MireluneDashboardModel::handleActiveRemoteTranscriptionAction(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase) {
    return voiceInput_->handleActiveRemoteTranscriptionAction(command, phase);
}
void MireluneDashboardModel::completeActiveRemoteTranscriptionCapture(std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor) {
    voiceInput_->completeActiveRemoteTranscriptionCapture(preservingConsumedReleaseFor);
}
QCoro::Task<void> MireluneDashboardModel::handleRawOutputShortcut() { return voiceInput_->handleRawOutputShortcut(); }
bool MireluneDashboardModel::finishActiveRawOutputVoiceCaptureIfPossible() {
    return voiceInput_->finishActiveRawOutputVoiceCaptureIfPossible();
}
void MireluneDashboardModel::handleAIAutomationShortcut(keelbase::AIAutomationMethod method) {
    voiceInput_->handleAIAutomationShortcut(method);
}
bool MireluneDashboardModel::finishActiveAIAutomationShortcutVoiceCaptureIfPossible(keelbase::AIAutomationMethod method) {
    return voiceInput_->finishActiveAIAutomationShortcutVoiceCaptureIfPossible(method);
}
bool MireluneDashboardModel::finishActivePromptShortcutVoiceCaptureIfPossible(const std::string& promptID) {
    return voiceInput_->finishActivePromptShortcutVoiceCaptureIfPossible(promptID);
}
bool MireluneDashboardModel::isRawOutputVoiceCaptureActive() const { return voiceInput_->isRawOutputVoiceCaptureActive(); }
std::optional<keelbase::AIAutomationMethod> MireluneDashboardModel::activeAIAutomationVoiceCaptureMethod() const {
    return voiceInput_->activeAIAutomationVoiceCaptureMethod();
}
std::optional<std::string> MireluneDashboardModel::activePromptPostProcessingPromptID() const {
    return voiceInput_->activePromptPostProcessingPromptID();
}

std::optional<std::string> MireluneDashboardModel::transcriptionCaptureUnavailableReason() const {
    return voiceInput_->transcriptionCaptureUnavailableReason();
}
bool MireluneDashboardModel::beginTranscriptionCapture(std::optional<std::string> promptID, VoiceCaptureInputSource inputSource) {
    return voiceInput_->beginTranscriptionCapture(std::move(promptID), inputSource);
}
bool MireluneDashboardModel::beginAIAutomationCapture(keelbase::AIAutomationMethod method, VoiceCaptureInputSource inputSource) {
    return voiceInput_->beginAIAutomationCapture(method, inputSource);
}
void MireluneDashboardModel::armSonatraCapture(keelbase::VoiceCapturePurpose purpose, std::optional<std::string> armedSummary,
                                               const std::string& logMessage, VoiceCaptureInputSource inputSource) {
    voiceInput_->armSonatraCapture(std::move(purpose), std::move(armedSummary), logMessage, inputSource);
}

void MireluneDashboardModel::armSonatraTranscriptionTest() { voiceInput_->armSonatraTranscriptionTest(); }
void MireluneDashboardModel::cancelSonatraTranscriptionTest() { voiceInput_->cancelSonatraTranscriptionTest(); }
void MireluneDashboardModel::finishActiveVoiceCaptureIfPossible() { voiceInput_->finishActiveVoiceCaptureIfPossible(); }
void MireluneDashboardModel::playLatestCapturedAudio() { voiceInput_->playLatestCapturedAudio(); }
double MireluneDashboardModel::latestCapturedAudioDuration() const { return voiceInput_->latestCapturedAudioDuration(); }

void MireluneDashboardModel::beginSystemSonatraAudioCollectionIfArmed() { voiceInput_->beginSystemSonatraAudioCollectionIfArmed(); }
void MireluneDashboardModel::beginSiriRemoteSonatraAudioCollectionIfArmed() { voiceInput_->beginSiriRemoteSonatraAudioCollectionIfArmed(); }
void MireluneDashboardModel::beginSonatraAudioCollectionIfArmed() { voiceInput_->beginSonatraAudioCollectionIfArmed(); }
void MireluneDashboardModel::completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain() {
    voiceInput_->completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
}
QCoro::Task<void> MireluneDashboardModel::waitForSiriRemoteVoiceFramesToArriveIfNeeded(DashboardTask task) {
    return voiceInput_->waitForSiriRemoteVoiceFramesToArriveIfNeeded(std::move(task));
}
void MireluneDashboardModel::finishSiriRemoteSonatraAudioCollectionIfNeeded() {
    voiceInput_->finishSiriRemoteSonatraAudioCollectionIfNeeded();
}
QCoro::Task<void> MireluneDashboardModel::processVoiceFocusObserverFrame(sonatra::PCMFrame frame) {
    return voiceInput_->processVoiceFocusObserverFrame(std::move(frame));
}
std::shared_ptr<sonatra::RealtimeTranscriptionProvider> MireluneDashboardModel::makeRealtimeTranscriptionProvider(
    const keelbase::TranscriptionProviderDescriptor& descriptor, const keelbase::SonatraSettings& settings,
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials) {
    return voiceInput_->makeRealtimeTranscriptionProvider(descriptor, settings, std::move(credentials));
}
void MireluneDashboardModel::startRealtimeCaptureIfAvailable() { voiceInput_->startRealtimeCaptureIfAvailable(); }

QCoro::Task<void> MireluneDashboardModel::preloadSelectedLocalModelIfNeeded() { return voiceInput_->preloadSelectedLocalModelIfNeeded(); }
const std::optional<DashboardTask>& MireluneDashboardModel::selectedLocalModelStartupPreloadTask() const {
    return voiceInput_->selectedLocalModelStartupPreloadTask();
}

}  // namespace mirelunefeature
