#include <sonatra/automation/scripts/SonatraAutomationPipeline.h>

#include <sonatra/runtime/ResolvedASRLanguageRoute.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>

#include <keelbase/automation/AutomationScriptDecoder.h>
#include <keelbase/automation/AutomationTitleExtractor.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/Scheduler.h>

#include <base/Error.h>
#include <base/Text.h>

#include <QPointer>

namespace sonatra {

namespace {

using keelbase::AIAutomationConfiguration;
using keelbase::CUADriverReadiness;

bool hasConfiguredAutomationModel(const AIAutomationConfiguration& configuration) {
    const auto& model = configuration.computerUse.model;
    return model && !base::isBlank(model->providerID) && !base::isBlank(model->id);
}

std::optional<std::string> taskTitle(const AIAutomationConfiguration& configuration, const std::string& instruction) {
    if (configuration.defaultMethod != keelbase::AIAutomationMethod::scriptAutomation)
        return keelbase::AutomationTitleExtractor::title(instruction);
    if (const auto proposal = keelbase::AutomationScriptDecoder::structuredProposal(instruction)) return proposal->title;
    return std::nullopt;
}

// A pipeline destroyed while it waited leaves its callers nothing to go on with.
void requireAlive(const QPointer<SonatraAutomationPipeline>& self) {
    if (!self) throw base::CancellationError();
}

}  // namespace

SonatraAutomationPipeline::SonatraAutomationPipeline(SonatraTranscriptionCoordinator& coordinator,
                                                     TranscriptionProvider& transcriptionProvider,
                                                     const TranscriptCleanupEngine& cleanupEngine, PromptPostProcessor* promptProcessor,
                                                     CUADriverClient& cuaClient, const platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent),
      coordinator_(coordinator),
      transcriptionProvider_(transcriptionProvider),
      cleanupEngine_(cleanupEngine),
      promptProcessor_(promptProcessor),
      cuaClient_(cuaClient),
      defaults_(defaults) {}

keelbase::SonatraExecutionState SonatraAutomationPipeline::currentState() const { return coordinator_.currentState(); }

void SonatraAutomationPipeline::failRequest(const base::UUID& requestID, const std::exception& error) {
    coordinator_.fail(requestID, SecretRedactor::redact(error.what()));
}

QCoro::Task<SonatraAutomationProposal> SonatraAutomationPipeline::prepareAutomation(
    std::vector<PCMFrame> audioFrames, TranscriptCleanupConfiguration cleanupConfiguration, keelbase::TranscriptionPrompt prompt,
    std::optional<keelbase::AIProviderDescriptor> provider, std::optional<keelbase::AIProviderConfiguration> providerConfiguration,
    AIAutomationConfiguration automationConfiguration) {
    QPointer self(this);
    if (audioFrames.empty()) throw SonatraError::emptyAudio();
    // Computer use is what runs, so its own section must be on: another method's switch is not its.
    if (!automationConfiguration.computerUse.isEnabled || !hasConfiguredAutomationModel(automationConfiguration))
        throw SonatraError::missingAutomationModel();
    const auto status = co_await cuaClient_.status();
    requireAlive(self);
    if (status.readiness != CUADriverReadiness::ready && status.readiness != CUADriverReadiness::daemonRunning)
        throw SonatraError::cuaDriverNotReady(status.readiness);

    const auto requestID = base::UUID::random();
    coordinator_.beginRecording(requestID, keelbase::VoiceCapturePurpose::aiAutomation());
    coordinator_.finishRecording(requestID);
    auto proposing = proposeFromAudio(requestID, std::move(audioFrames), std::move(cleanupConfiguration), std::move(prompt),
                                      std::move(provider), std::move(providerConfiguration), std::move(automationConfiguration));
    auto proposal = co_await std::move(proposing);
    requireAlive(self);
    pendingProposal_ = proposal;
    co_return proposal;
}

QCoro::Task<SonatraAutomationProposal> SonatraAutomationPipeline::proposeFromAudio(
    base::UUID requestID, std::vector<PCMFrame> audioFrames, TranscriptCleanupConfiguration cleanupConfiguration,
    keelbase::TranscriptionPrompt prompt, std::optional<keelbase::AIProviderDescriptor> provider,
    std::optional<keelbase::AIProviderConfiguration> providerConfiguration, AIAutomationConfiguration automationConfiguration) {
    QPointer self(this);
    const auto& model = automationConfiguration.computerUse.model;
    try {
        auto transcribing =
            transcriptionProvider_.transcribe({std::move(audioFrames), ResolvedASRLanguageRoute::unspecified(), std::nullopt, {}});
        const auto transcription = co_await std::move(transcribing);
        requireAlive(self);
        const auto language = transcription.language ? transcription.language : transcription.effectiveLanguage;
        const std::string cleaned = cleanupEngine_.clean(transcription.text, cleanupConfiguration, language);
        if (base::isBlank(cleaned)) throw SonatraError::emptyAudio();
        coordinator_.startProcessing(requestID, transcription.text, cleaned);

        std::string instruction = cleaned;
        std::optional<std::int64_t> promptDuration;
        if (promptProcessor_ && provider && providerConfiguration) {
            auto& clock = platform::Scheduler::shared();
            const auto started = clock.uptime();
            auto rewriting = promptProcessor_->process(cleaned, prompt, *provider, *providerConfiguration,
                                                       model ? std::optional(model->id) : std::nullopt);
            const auto rewrite = co_await std::move(rewriting);
            requireAlive(self);
            promptDuration = static_cast<std::int64_t>((clock.uptime() - started).count() * 1000);
            if (rewrite) instruction = rewrite->text;
        }

        const auto settings = mirelunestorage::SonatraSettingsPersistence::load(defaults_);
        if (settings.openccMode != "none") instruction = TranscriptCleanupEngine::convertChinese(instruction, settings.openccMode);
        coordinator_.awaitAutomationConfirmation(requestID, instruction);

        co_return SonatraAutomationProposal{requestID,
                                            keelbase::AIAutomationMethod::computerUse,
                                            transcription.text,
                                            cleaned,
                                            instruction,
                                            taskTitle(automationConfiguration, instruction),
                                            model ? std::optional(model->providerID) : std::nullopt,
                                            model ? std::optional(model->id) : std::nullopt,
                                            promptDuration,
                                            std::nullopt,
                                            transcription.confidence,
                                            automationConfiguration.minimumTranscriptionConfidence,
                                            automationConfiguration.computerUse.requiresConfirmation};
    } catch (const std::exception& error) {
        if (self) failRequest(requestID, error);
        throw;
    }
}

QCoro::Task<CUAExecutionResult> SonatraAutomationPipeline::confirmAutomation(base::UUID requestID, std::int64_t timeoutSeconds) {
    QPointer self(this);
    if (!pendingProposal_ || pendingProposal_->requestID != requestID) throw SonatraError::requestMismatch();
    coordinator_.startAutomation(requestID);
    const auto cancellationsBefore = cancellations_;
    const CUAExecutionRequest request{requestID, pendingProposal_->proposedInstruction, timeoutSeconds};
    std::optional<CUAExecutionResult> result;
    std::exception_ptr failure;
    try {
        auto running = cuaClient_.run(request);
        result = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    requireAlive(self);
    // The user's cancel has reset the coordinator, which may hold a newer request by now.
    if (cancellations_ != cancellationsBefore) throw base::CancellationError();
    pendingProposal_.reset();
    try {
        if (failure) std::rethrow_exception(failure);
        coordinator_.complete(requestID);
    } catch (const std::exception& error) {
        failRequest(requestID, error);
        throw;
    }
    co_return *result;
}

void SonatraAutomationPipeline::cancelAutomation(const base::UUID& requestID) {
    pendingProposal_.reset();
    ++cancellations_;
    cuaClient_.cancel(requestID);
    coordinator_.cancel();
}

}  // namespace sonatra
