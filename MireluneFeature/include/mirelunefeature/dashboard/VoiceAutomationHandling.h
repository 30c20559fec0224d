#pragma once

#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/settings/SonatraSettings.h>
#include <sonatra/audio/PCMFrame.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature {

// What an automation request carries out of the voice road once its speech is cleaned.
struct VoiceAutomationRequest {
    base::UUID requestID;
    std::vector<sonatra::PCMFrame> frames;
    sonatra::TranscriptionResult transcription;
    std::string cleanedText;
    keelbase::SonatraSettings settings;  // the request's copy, taken after transcription
    keelbase::DictationAnalyticsEvent::Source analyticsSource = keelbase::DictationAnalyticsEvent::Source::systemMic;

    friend bool operator==(const VoiceAutomationRequest&, const VoiceAutomationRequest&) = default;
};

// The automation side of a voice request: the proposal made from the spoken request, its
// confirmation and the run's controls. The automation side installs the implementation when the
// dashboard is made; without one an automation request stops after its speech is cleaned.
// Main thread.
class VoiceAutomationHandling {
public:
    virtual ~VoiceAutomationHandling() = default;

    // Turns the request into a proposal and waits for confirmation or runs it. An error thrown
    // here fails the request like any other error of its processing.
    virtual QCoro::Task<void> prepareAutomationRequest(VoiceAutomationRequest request) = 0;
    virtual void confirmPendingAIAutomation(base::UUID requestID) = 0;
    virtual void cancelPendingAIAutomation(base::UUID requestID) = 0;
    virtual void confirmCurrentAIAutomationIfPossible() = 0;
    virtual void cancelCurrentAIAutomationIfPossible() = 0;
    virtual void dismissAutomationCompletion() = 0;

    // The language-model steps of a request, also run again from the history: the script the
    // model proposes for `text`, and the request rewritten into one clean instruction (none for
    // script automation, a blank request or no model). Both throw the provider's and the
    // privacy settings' errors.
    virtual QCoro::Task<std::string> postProcessAutomationInstruction(std::string text, keelbase::SonatraSettings settings,
                                                                      keelbase::AIAutomationMethod method) = 0;
    virtual QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> optimizeAutomationVoiceInstruction(
        std::string text, keelbase::SonatraSettings settings, keelbase::AIAutomationMethod method) = 0;
};

}  // namespace mirelunefeature
