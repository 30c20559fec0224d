#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/processing/DashboardRequestProcessing.h"
#include "dashboard/voiceinput/DashboardVoiceInput.h"
#include "settings/DashboardProviderCredentials.h"

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace mirelunefeature {

std::unique_ptr<DashboardRequestProcessing> MireluneDashboardModel::makeRequestProcessing() {
    DashboardRequestProcessing::Seams seams;
    seams.scheduler = &scheduler_;
    seams.defaults = &defaults_;
    seams.coordinator = voiceCoordinator_.get();
    seams.cleanup = transcriptCleanupEngine_.get();
    seams.capture = audioCaptureController_.get();
    seams.readCredentials = [this](std::vector<std::string> references) { return providerCredentials_->requestCredentials(std::move(references)); };
    seams.httpClient = [this] { return sonatraHTTPClient(); };
    seams.engineStore = [this] { return localTranscriptionEngineStore(); };
    seams.overlays = voiceOverlaySync_;
    seams.delivery = voiceResultHandling_;
    seams.automation = voiceAutomationHandling_.get();
    seams.finishingTimings = [input = voiceInput_.get()]() -> VoiceRequestTimings& { return input->finishingRequestTimings(); };
    return std::make_unique<DashboardRequestProcessing>(*this, std::move(seams));
}

void MireluneDashboardModel::finishSonatraAudioCollectionIfNeeded(std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor) {
    requestProcessing_->finishSonatraAudioCollectionIfNeeded(preservingConsumedReleaseFor);
}
const std::optional<DashboardTask>& MireluneDashboardModel::activeVoiceRequestProcessingTask() const {
    return requestProcessing_->activeVoiceRequestProcessingTask();
}
void MireluneDashboardModel::updateSonatraStateFromCoordinator() { requestProcessing_->updateSonatraStateFromCoordinator(); }
void MireluneDashboardModel::completeSonatraRequestWithoutSpeech(const base::UUID& requestID, const keelbase::VoiceCapturePurpose& purpose,
                                                                 const dashboard::Frames& frames,
                                                                 std::optional<double> speechDurationSeconds,
                                                                 std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                                                 keelbase::DictationAnalyticsEvent::Source analyticsSource) {
    requestProcessing_->completeSonatraRequestWithoutSpeech(requestID, purpose, frames, speechDurationSeconds, std::move(realtimeCapture),
                                                            analyticsSource);
}
void MireluneDashboardModel::failSonatraRequest(const base::UUID& requestID, const std::exception& error) {
    requestProcessing_->failSonatraRequest(requestID, error);
}
void MireluneDashboardModel::cancelActiveVoiceRequest() { requestProcessing_->cancelActiveVoiceRequest(); }
void MireluneDashboardModel::resetRemoteTranscriptionButtonState() { requestProcessing_->resetRemoteTranscriptionButtonState(); }
QCoro::Task<sonatra::TranscriptionResult> MireluneDashboardModel::transcribeSonatraFrames(dashboard::Frames frames, bool allowsRealtime,
                                                                                         base::CancellationToken token) {
    return requestProcessing_->transcribeSonatraFrames(std::move(frames), allowsRealtime, std::move(token));
}
void MireluneDashboardModel::awaitLocalModelInitializationIfNeeded(const std::string& providerID) {
    requestProcessing_->awaitLocalModelInitializationIfNeeded(providerID);
}
void MireluneDashboardModel::tearDownEndedVoiceRequest() { requestProcessing_->tearDownEndedVoiceRequest(); }
void MireluneDashboardModel::endCaptureAndCancelRealtime(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture) {
    requestProcessing_->endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

}  // namespace mirelunefeature
