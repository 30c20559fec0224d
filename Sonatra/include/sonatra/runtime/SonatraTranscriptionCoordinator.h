#pragma once

#include <keelbase/settings/SonatraExecutionState.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>

#include <base/UUID.h>

#include <optional>
#include <string>

namespace sonatra {

// The state machine of the one active voice request. It admits one request at a time and
// refuses, with a SonatraError and no change at all, every step that does not fit: a request id
// that does not match is requestMismatch whatever the stage; a matching one in the wrong stage
// is invalidTransition. Main-thread object; no operation suspends.
class SonatraTranscriptionCoordinator {
public:
    keelbase::SonatraExecutionState currentState() const { return state_; }

    // From idle or failed only (else busy); clears every text.
    void beginRecording(base::UUID requestID, keelbase::VoiceCapturePurpose purpose);
    void finishRecording(base::UUID requestID);
    void startProcessing(base::UUID requestID, std::string recognizedText, std::string cleanedText);
    // From any stage of the active request.
    void awaitAutomationConfirmation(base::UUID requestID, std::string proposedText);
    void startAutomation(base::UUID requestID);
    // Back to idle, releasing the request.
    void complete(base::UUID requestID);
    void cancel();
    // Records the failure in the stage and lastError, keeps the texts but the partial one.
    void fail(std::optional<base::UUID> requestID, std::string message);

private:
    void requireMatch(const base::UUID& requestID) const;
    void release(keelbase::SonatraExecutionState state);

    keelbase::SonatraExecutionState state_ = keelbase::SonatraExecutionState::idle();
    std::optional<base::UUID> activeRequestID_;
};

}  // namespace sonatra
