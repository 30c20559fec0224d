#include <mirelunefeature/automation/DashboardAutomation.h>

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/automation/AutomationScriptDecoder.h>
#include <keelbase/automation/AutomationTitleExtractor.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

#include <array>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;

constexpr std::array<std::string_view, 13> browserKeywords{"browser", "chrome", "safari", "web",    "website", "url",     "tab",
                                                           "page",    "form",   "search for", "google", "http://", "https://"};
constexpr std::array<std::string_view, 16> terminalKeywords{"terminal", "shell", "bash",    "script",  "python",      "ruby",
                                                            "file",     "folder", "json",   "csv",     "rename",      "convert",
                                                            "run command", "build", "git", "xcodebuild"};

bool mentionsAny(std::string_view text, const auto& keywords) {
    for (std::string_view keyword : keywords)
        if (text.find(keyword) != std::string_view::npos) return true;
    return false;
}

// A request that is no longer the dashboard's ends here without a trace.
bool isStillRequest(const QPointer<MireluneDashboardModel>& self, const base::UUID& requestID) {
    return self && self->activeSonatraRequestID() == requestID;
}

std::optional<std::string> proposalTaskTitle(AIAutomationMethod method, const std::string& instruction) {
    if (method == AIAutomationMethod::scriptAutomation) {
        if (auto proposal = keelbase::AutomationScriptDecoder::structuredProposal(instruction)) return proposal->title;
        return std::nullopt;
    }
    return keelbase::AutomationTitleExtractor::title(instruction);
}

}  // namespace

DashboardAutomation::DashboardAutomation(MireluneDashboardModel& model, AutomationClientFactory clients)
    : model_(model), clients_(std::move(clients)) {
    model_.overlayModel().set_terminalViewProvider(makeGhosttyTerminalOverlayProvider(model_));
}

DashboardAutomation::~DashboardAutomation() = default;

keelbase::AIAutomationMethod DashboardAutomation::routeAIAutomationMethod(Method method, std::string_view cleanedText) {
    if (method != AIAutomationMethod::auto_) return method;
    const std::string text = base::lowercased(cleanedText);
    if (mentionsAny(text, browserKeywords)) return AIAutomationMethod::browserUse;
    if (mentionsAny(text, terminalKeywords)) return AIAutomationMethod::scriptAutomation;
    return AIAutomationMethod::computerUse;
}

QCoro::Task<void> DashboardAutomation::prepareAutomationRequest(VoiceAutomationRequest request) {
    const QPointer<MireluneDashboardModel> self(&model_);
    const keelbase::SonatraSettings& settings = request.settings;
    platform::Scheduler& clock = *model_.environment().scheduler;

    model_.recordDictationAnalytics(MireluneDashboardModel::voiceOperationSpeechDurationSeconds(request.frames),
                                    settings.selectedTranscriptionProviderID, request.analyticsSource, true, std::nullopt,
                                    request.cleanedText);

    const Method method = routeAIAutomationMethod(model_.activeAIAutomationMethod(), request.cleanedText);
    const keelbase::AIAutomationSectionConfiguration section = settings.automationConfiguration.section(method);
    if (!section.isEnabled) {
        throw sonatra::AutomationClientError::unsupportedProposal(keelbase::displayName(method) + " is disabled in AI Automation settings.");
    }

    std::string instruction;
    std::optional<std::int64_t> instructionDurationMs;
    if (method == AIAutomationMethod::scriptAutomation) {
        const platform::Duration start = clock.uptime();
        auto postProcessing = postProcessAutomationInstruction(request.cleanedText, settings, method);
        instruction = co_await std::move(postProcessing);
        instructionDurationMs = voicerequest::wholeMilliseconds((clock.uptime() - start).count());
    } else {
        const std::string requestText = base::trimmed(request.cleanedText);
        auto optimizing = optimizeAutomationVoiceInstruction(requestText, settings, method);
        const std::optional<keelbase::PromptPostProcessResult> result = co_await std::move(optimizing);
        const std::string optimized = result ? base::trimmed(result->text) : std::string();
        instruction = optimized.empty() ? requestText : optimized;
        if (settings.openccMode != "none") instruction = sonatra::TranscriptCleanupEngine::convertChinese(instruction, settings.openccMode);
        if (result) instructionDurationMs = result->elapsedMilliseconds;
    }
    if (!isStillRequest(self, request.requestID)) co_return;

    std::optional<keelbase::AIModelReference> model = section.model;
    if (!model) model = settings.defaultPromptModel;
    if (!model) model = settings.defaultAutomationModel;

    const std::optional<std::string> title = proposalTaskTitle(method, instruction);
    const std::optional<std::string> recording = model_.saveVoiceOperationHistoryAudio(request.frames, request.requestID);

    // A script that a model wrote from speech never runs before the user has seen it; the
    // agents follow their own section's switch.
    const bool requiresConfirmation = method == AIAutomationMethod::scriptAutomation || section.requiresConfirmation;
    Proposal proposal(request.requestID, method, request.transcription.text, request.cleanedText, instruction, title,
                      model ? std::optional(model->providerID) : std::nullopt, model ? std::optional(model->id) : std::nullopt,
                      instructionDurationMs, recording, request.transcription.confidence,
                      settings.automationConfiguration.minimumTranscriptionConfidence, requiresConfirmation);

    model_.voiceCoordinator().awaitAutomationConfirmation(request.requestID, instruction);

    const bool needsConfirmation = proposal.requiresConfirmation || proposal.requiresLowConfidenceConfirmation();
    model_.set_activeVoiceCaptureInputSource(std::nullopt);
    if (!needsConfirmation) {
        executeAIAutomationProposal(std::move(proposal), request.requestID);
        co_return;
    }
    model_.set_pendingAIAutomationProposal(proposal);
    model_.set_sonatraAutomationResultSummary(std::nullopt);
    keelbase::SonatraExecutionState waiting;
    waiting.stage = keelbase::VoiceCaptureStage::awaitingAutomationConfirmation(request.requestID);
    waiting.recognizedText = request.transcription.text;
    waiting.cleanedText = request.cleanedText;
    waiting.postProcessedText = instruction;
    if (model) {
        waiting.selectedProviderID = model->providerID;
        waiting.selectedModelID = model->id;
    }
    model_.set_sonatraExecutionState(std::move(waiting));
    syncOverlay();
}

void DashboardAutomation::syncOverlay() const {
    if (VoiceOverlaySync* overlay = model_.voiceOverlaySync()) overlay->syncVoiceCaptureOverlay(3.0);
}

void DashboardAutomation::hidePanels(bool animated) const { model_.hideVoiceCaptureOverlayPanels(animated); }

}  // namespace mirelunefeature
