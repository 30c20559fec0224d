/*
 * Tracks one voice request at a time as it moves from recording through transcribing and
 * processing, and on to automation if that is wanted. The stage in state_ says how far the request
 * has come, and activeRequestID_ says which request may move it. Steps that advance a request
 * check the ID first, so a late call for an earlier request throws instead of disturbing the
 * current one. Finishing, cancelling and failing all end in release.
 */
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

namespace sonatra {

using keelbase::VoiceCaptureStage;

// With no active request the optional is empty and differs from every UUID, so this throws then
// too.
void SonatraTranscriptionCoordinator::requireMatch(const base::UUID& requestID) const {
    if (activeRequestID_ != requestID) throw SonatraError::requestMismatch();
}

// Clears the ID along with the new state, so further steps for the released request fail in
// requireMatch.
void SonatraTranscriptionCoordinator::release(keelbase::SonatraExecutionState state) {
    state_ = std::move(state);
    activeRequestID_.reset();
}

void SonatraTranscriptionCoordinator::beginRecording(base::UUID requestID, keelbase::VoiceCapturePurpose purpose) {
    // A failed request doesn't block the next one: Failed counts as free, just like Idle.
    if (!state_.stage.is<VoiceCaptureStage::Idle>() && !state_.stage.is<VoiceCaptureStage::Failed>()) throw SonatraError::busy();
    // Starting from a fresh idle state drops the texts and the error left by the previous request.
    auto state = keelbase::SonatraExecutionState::idle();
    state.stage = VoiceCaptureStage::recording(requestID, std::move(purpose));
    state_ = std::move(state);
    activeRequestID_ = requestID;
}

void SonatraTranscriptionCoordinator::finishRecording(base::UUID requestID) {
    requireMatch(requestID);
    auto* recording = std::get_if<VoiceCaptureStage::Recording>(&state_.stage.value);
    if (!recording) throw SonatraError::invalidTransition();
    // Copied out because the emplace below destroys the Recording that holds it.
    auto purpose = recording->purpose;
    state_.stage.value.emplace<VoiceCaptureStage::Transcribing>(VoiceCaptureStage::Transcribing{requestID, std::move(purpose)});
}

void SonatraTranscriptionCoordinator::startProcessing(base::UUID requestID, std::string recognizedText, std::string cleanedText) {
    requireMatch(requestID);
    auto* transcribing = std::get_if<VoiceCaptureStage::Transcribing>(&state_.stage.value);
    if (!transcribing) throw SonatraError::invalidTransition();
    auto purpose = transcribing->purpose;
    state_.stage.value.emplace<VoiceCaptureStage::Processing>(VoiceCaptureStage::Processing{requestID, std::move(purpose)});
    state_.recognizedText = std::move(recognizedText);
    state_.cleanedText = std::move(cleanedText);
}

void SonatraTranscriptionCoordinator::awaitAutomationConfirmation(base::UUID requestID, std::string proposedText) {
    requireMatch(requestID);
    state_.stage = VoiceCaptureStage::awaitingAutomationConfirmation(requestID);
    state_.postProcessedText = std::move(proposedText);
}

void SonatraTranscriptionCoordinator::startAutomation(base::UUID requestID) {
    requireMatch(requestID);
    if (!state_.stage.is<VoiceCaptureStage::AwaitingAutomationConfirmation>()) throw SonatraError::invalidTransition();
    state_.stage = VoiceCaptureStage::automationRunning(requestID);
}

void SonatraTranscriptionCoordinator::complete(base::UUID requestID) {
    requireMatch(requestID);
    release(keelbase::SonatraExecutionState::idle());
}

void SonatraTranscriptionCoordinator::cancel() { release(keelbase::SonatraExecutionState::idle()); }

void SonatraTranscriptionCoordinator::fail(std::optional<base::UUID> requestID, std::string message) {
    // Works on a copy of the state, so texts already recognised survive the failure, while the
    // partial text is dropped.
    auto state = state_;
    state.stage = VoiceCaptureStage::failed(requestID, message);
    state.partialText.reset();
    state.lastError = std::move(message);
    release(std::move(state));
}

}  // namespace sonatra
