/*
 * Connects the dashboard model to its request processing by filling a set of seams with borrowed
 * pointers and with closures over the model. The processing reaches the model's state and services
 * through those seams, and the forwarding members at the end lead calls on the model back to the
 * processing. Since nearly every closure holds a raw this, the model must outlive the processing
 * it builds.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/DashboardVoiceRequestState.h"
#include "dashboard/RequestCaptureRelease.h"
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
    // The model keeps ownership of what is passed with get(), so these objects must exist by the
    // time this runs; replacing one later would leave the old pointer in the seams.
    seams.coordinator = voiceCoordinator_.get();
    seams.cleanup = transcriptCleanupEngine_.get();
    seams.capture = audioCaptureController_.get();
    seams.state = std::make_shared<DashboardVoiceRequestState>(*this);
    seams.readCredentials = [this](std::vector<std::string> references) { return providerCredentials_->requestCredentials(std::move(references)); };
    // Looked up on each call instead of stored, so the processing gets whatever the model returns
    // at that moment.
    seams.httpClient = [this] { return sonatraHTTPClient(); };
    seams.engineStore = [this] { return localTranscriptionEngineStore(); };
    seams.makeRealtimeProvider = [this](const keelbase::TranscriptionProviderDescriptor& descriptor, const keelbase::SonatraSettings& settings,
                                        std::shared_ptr<const sonatra::SonatraCredentialStore> credentials) {
        return makeRealtimeTranscriptionProvider(descriptor, settings, std::move(credentials));
    };
    seams.overlays = voiceOverlaySync_;
    seams.delivery = voiceResultHandling_;
    // May be null, as may overlays and delivery: the processing checks these three before use, but
    // not the other pointers.
    seams.automation = voiceAutomationHandling_.get();
    seams.presentError = [this](std::optional<mireluneoverlays::SonatraErrorPresentation> presentation) {
        setSonatraErrorPresentation(std::move(presentation));
    };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    seams.restoreSystemAudio = [this] { restoreSystemAudioAfterDictation(); };
    // Captures the voice input itself and not the model, so voiceInput_ must be set before this
    // runs. The returned reference lets the processing reset the timings in place.
    seams.finishingTimings = [input = voiceInput_.get()]() -> VoiceRequestTimings& { return input->finishingRequestTimings(); };
    seams.releaseCapture = [this] { return voicerequest::releaseRequestCapture(*this); };
    seams.isRewritingSelection = [this] { return activeSelectedTextPromptProcessingID() || activeSelectedTextPromptRequestID(); };
    seams.cancelSideTasks = [this] {
        // Bound by reference so that the reset empties the model's own slot and not a copy.
        std::optional<DashboardTask>& rewrite = activeSelectedTextPromptTask();
        if (rewrite) rewrite->cancel();
        rewrite.reset();
        if (activeAIAutomationTask_) activeAIAutomationTask_->cancel();
        activeAIAutomationTask_.reset();
    };
    seams.saveHistoryAudio = [this](const dashboard::Frames& frames, const base::UUID& id) { return saveVoiceOperationHistoryAudio(frames, id); };
    seams.writeRecording = [this](const dashboard::Frames& frames, const base::UUID& id) { return writeVoiceOperationRecording(frames, id); };
    seams.recordHistoryEntry = [this](const keelbase::VoiceOperationHistoryEntry& entry) { recordVoiceOperationHistoryEntry(entry); };
    seams.recordAnalytics = [this](std::optional<double> durationSeconds, const std::string& asrModel,
                                   keelbase::DictationAnalyticsEvent::Source source, bool success, std::optional<std::string> failureReason,
                                   const std::optional<std::string>& outputText) {
        recordDictationAnalytics(durationSeconds, asrModel, source, success, std::move(failureReason), outputText);
    };
    return std::make_unique<DashboardRequestProcessing>(std::move(seams));
}

// The member list is expanded with this macro, so its entries are forwarded through
// requestProcessing_ without being written out here.
#define MIRELUNE_DASHBOARD_REQUEST_PROCESSING_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, requestProcessing_, result, name, parameters, arguments, qualifier)
MIRELUNE_REQUEST_PROCESSING_MEMBERS(MIRELUNE_DASHBOARD_REQUEST_PROCESSING_MEMBER)
#undef MIRELUNE_DASHBOARD_REQUEST_PROCESSING_MEMBER

}  // namespace mirelunefeature
