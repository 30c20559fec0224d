/*
 * Builds the errors of the voice workflow, pairing a Kind that code can test with an English
 * sentence that can be displayed. SonatraTranscriptionCoordinator throws three of them: busy,
 * invalidTransition and requestMismatch.
 */
#include <sonatra/runtime/SonatraError.h>

#include <base/RawValues.h>

namespace sonatra {

// The one factory here whose message varies: it puts the raw value of the readiness state in
// parentheses. The explicit std::string makes the + a string concatenation.
SonatraError SonatraError::cuaDriverNotReady(keelbase::CUADriverReadiness readiness) {
    return {Kind::cuaDriverNotReady, "CUA Driver is not ready (" + std::string(base::rawValue(readiness)) + ")."};
}

SonatraError SonatraError::busy() { return {Kind::busy, "Voice capture or transcription is currently busy."}; }

SonatraError SonatraError::invalidTransition() { return {Kind::invalidTransition, "Invalid state transition in Voice AI workflow."}; }

SonatraError SonatraError::requestMismatch() { return {Kind::requestMismatch, "Voice capture request mismatch."}; }

SonatraError SonatraError::emptyAudio() {
    return {Kind::emptyAudio,
            "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected."};
}

SonatraError SonatraError::missingTranscriptionProvider() {
    return {Kind::missingTranscriptionProvider, "No transcription provider is selected or configured."};
}

SonatraError SonatraError::missingAutomationModel() { return {Kind::missingAutomationModel, "No AI model selected for automation."}; }

SonatraError SonatraError::confirmationRequired() { return {Kind::confirmationRequired, "Automation requires confirmation."}; }

// Concerns the selected provider's abilities, unlike missingTranscriptionProvider, which covers
// having no provider at all.
SonatraError SonatraError::unsupportedStreaming() {
    return {Kind::unsupportedStreaming, "Streaming is not supported by the selected provider."};
}

}  // namespace sonatra
