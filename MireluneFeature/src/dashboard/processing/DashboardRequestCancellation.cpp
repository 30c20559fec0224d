/*
 * Cancels the voice request in progress in two stages. The state is cleared at once, so that the
 * request no longer counts as active, and the endings of the audio capture, the streaming session
 * and the automation run follow in a task posted to the main thread. That posted part works from
 * values gathered beforehand, not from the state, which may belong to another request by then. A
 * selection rewrite takes a separate way out through the delivery.
 */
#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunefeature/dashboard/VoiceRequestState.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include <mireluneoverlays/OverlaySoundEffects.h>
#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

// Every client of a method shares one registry of running processes, so a new one can end a run
// that another started.
QCoro::Task<void> cancelAutomationExecution(keelbase::AIAutomationMethod method, base::UUID executionID) {
    using keelbase::AIAutomationMethod;
    switch (method) {
        case AIAutomationMethod::auto_:
        case AIAutomationMethod::computerUse:
        case AIAutomationMethod::browserUse: {
            // The client is held in this coroutine's frame until its cancel has finished.
            const auto agent = sonatra::makeAIAgentAutomationClient(method);
            auto cancelling = agent->cancel(executionID);
            co_await std::move(cancelling);
            break;
        }
        case AIAutomationMethod::scriptAutomation: {
            sonatra::ProcessScriptAutomationExecutor executor;
            auto cancelling = executor.cancel(executionID);
            co_await std::move(cancelling);
            break;
        }
    }
}

// The raw capture pointer is used only before the first suspension and only while the processing
// lives. The streaming session and the automation run are cancelled even if the processing is
// gone, since they need nothing from it.
QCoro::Task<void> endCancelledRequestServices(sondrift::SiriRemoteAudioCaptureController* capture, base::LivenessWatch alive,
                                              std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                              std::optional<base::UUID> executionID, keelbase::AIAutomationMethod method) {
    if (alive) capture->endCapture();
    if (realtimeCapture) co_await realtimeCapture->cancel();
    if (executionID) co_await cancelAutomationExecution(method, *executionID);
}

}  // namespace

void DashboardRequestProcessing::cancelActiveVoiceRequest() {
    VoiceRequestState& d = state_;
    // While a selection is being rewritten only that rewrite is cancelled; the voice request state
    // below is left as it is.
    if (seams_.isRewritingSelection()) {
        if (seams_.delivery) seams_.delivery->cancelSelectedTextPromptProcessing(true);
        return;
    }
    // Clearing the ID below makes a second call stop here, without another sound.
    if (!d.activeSonatraRequestID()) return;

    mireluneoverlays::OverlaySoundEffects::play(mireluneoverlays::OverlaySoundEffect::cancel, *seams_.defaults);
    // Read before the state is cleared below; the posted task needs it to find the run.
    const std::optional<base::UUID> executionID = d.activeCUAExecutionID();
    d.set_pendingAIAutomationProposal(std::nullopt);
    d.set_rawOutputCaptureArmed(false);
    seams_.cancelSideTasks();
    // The processing task ends silently at its next step.
    if (processingTask_) processingTask_->cancel();
    processingTask_.reset();

    // From here the ID comparison in the processing task's stillActive fails as well.
    d.set_activeSonatraRequestID(std::nullopt);
    d.set_activeCUAExecutionID(std::nullopt);
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = seams_.releaseCapture();
    d.set_sonatraAutomationResultSummary(std::nullopt);
    // Released here rather than after the services below, so that a request armed meanwhile is
    // never the one dropped.
    seams_.coordinator->cancel();
    seams_.restoreSystemAudio();
    syncVoiceCaptureOverlay();
    presentError(std::nullopt);

    const keelbase::AIAutomationMethod method = d.activeAIAutomationMethod();
    platform::postToMainThread([capture = seams_.capture, alive = liveness_.watch(), realtimeCapture = std::move(realtimeCapture),
                                executionID, method]() mutable {
        endCancelledRequestServices(capture, std::move(alive), std::move(realtimeCapture), executionID, method);
    });
}

}  // namespace mirelunefeature
