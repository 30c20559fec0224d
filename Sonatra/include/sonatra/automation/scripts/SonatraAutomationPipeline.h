#pragma once

#include <sonatra/automation/clients/CUADriverClient.h>
#include <sonatra/audio/PCMFrame.h>
#include <sonatra/runtime/PromptPostProcessor.h>
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupConfiguration.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sonatra/runtime/TranscriptionProvider.h>

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/settings/SonatraExecutionState.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <platform/UserDefaults.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace sonatra {

// Recorded audio to a computer-use run through the driver: transcribes, cleans, optionally
// rewrites and converts the script of the request, moves the coordinator through its stages and
// keeps the proposal until the caller confirms (the only step that runs the driver) or cancels.
// Lives on one thread; its operations are coroutines there and interleave only where they wait,
// so a cancel can come in while a confirm waits for the driver. The collaborators must outlive
// it; the settings are read from `defaults` and time from the shared scheduler's uptime.
class SonatraAutomationPipeline : public QObject {
public:
    SonatraAutomationPipeline(SonatraTranscriptionCoordinator& coordinator, TranscriptionProvider& transcriptionProvider,
                              const TranscriptCleanupEngine& cleanupEngine, PromptPostProcessor* promptProcessor,
                              CUADriverClient& cuaClient, const platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                              QObject* parent = nullptr);

    // Throws SonatraError (emptyAudio, missingAutomationModel, cuaDriverNotReady) before it
    // touches the coordinator, the coordinator's refusals, and the errors of transcription,
    // rewrite and the later stages, which first fail the coordinator with their masked text.
    QCoro::Task<SonatraAutomationProposal> prepareAutomation(std::vector<PCMFrame> audioFrames,
                                                             TranscriptCleanupConfiguration cleanupConfiguration,
                                                             keelbase::TranscriptionPrompt prompt,
                                                             std::optional<keelbase::AIProviderDescriptor> provider,
                                                             std::optional<keelbase::AIProviderConfiguration> providerConfiguration,
                                                             keelbase::AIAutomationConfiguration automationConfiguration);
    // Throws requestMismatch for anything but the pending proposal; the driver's errors after
    // failing the coordinator; base::CancellationError, leaving the coordinator alone, when a
    // cancel came while the driver ran.
    QCoro::Task<CUAExecutionResult> confirmAutomation(base::UUID requestID, std::int64_t timeoutSeconds);
    // Clears the pending proposal, stops the driver's run of the id and sets the coordinator idle.
    void cancelAutomation(const base::UUID& requestID);
    keelbase::SonatraExecutionState currentState() const;

    const std::optional<SonatraAutomationProposal>& pendingProposal() const { return pendingProposal_; }

private:
    QCoro::Task<SonatraAutomationProposal> proposeFromAudio(base::UUID requestID, std::vector<PCMFrame> audioFrames,
                                                            TranscriptCleanupConfiguration cleanupConfiguration,
                                                            keelbase::TranscriptionPrompt prompt,
                                                            std::optional<keelbase::AIProviderDescriptor> provider,
                                                            std::optional<keelbase::AIProviderConfiguration> providerConfiguration,
                                                            keelbase::AIAutomationConfiguration automationConfiguration);
    void failRequest(const base::UUID& requestID, const std::exception& error);

    SonatraTranscriptionCoordinator& coordinator_;
    TranscriptionProvider& transcriptionProvider_;
    const TranscriptCleanupEngine& cleanupEngine_;
    PromptPostProcessor* promptProcessor_;
    CUADriverClient& cuaClient_;
    const platform::UserDefaults& defaults_;
    std::optional<SonatraAutomationProposal> pendingProposal_;
    std::uint64_t cancellations_ = 0;
};

}  // namespace sonatra
