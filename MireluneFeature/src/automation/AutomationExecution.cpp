#include <mirelunefeature/automation/DashboardAutomation.h>

#include <mirelunefeature/automation/CUADriverStatusMapping.h>

#include "dashboard/DashboardTasks.h"
#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/RawValues.h>
#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;

keelbase::SonatraExecutionState runningState(const sonatra::SonatraAutomationProposal& proposal, const base::UUID& requestID) {
    keelbase::SonatraExecutionState state;
    state.stage = keelbase::VoiceCaptureStage::automationRunning(requestID);
    state.recognizedText = proposal.recognizedText;
    state.cleanedText = proposal.cleanedText;
    state.postProcessedText = proposal.proposedInstruction;
    state.selectedProviderID = proposal.providerID;
    state.selectedModelID = proposal.modelID;
    return state;
}

// What the script executor of an outside terminal receives.
keelbase::AutomationProposal executorProposal(const sonatra::SonatraAutomationProposal& proposal) {
    keelbase::AutomationProposal automation;
    automation.id = proposal.requestID;
    automation.method = proposal.method;
    automation.userRequest = proposal.cleanedText;
    automation.proposedInstruction = proposal.proposedInstruction;
    automation.expectedEffects = {proposal.proposedInstruction};
    automation.riskLevel = keelbase::AutomationRiskLevel::medium;
    if (proposal.method == AIAutomationMethod::scriptAutomation) automation.script = proposal.proposedInstruction;
    automation.requiresConfirmation = proposal.requiresConfirmation;
    return automation;
}

void requireReady(const std::string& toolName, const keelbase::AutomationDependencyStatus& status) {
    if (status.readiness == AutomationDependencyReadiness::ready) return;
    throw sonatra::AutomationClientError::unsupportedProposal(toolName + " is not ready: " + std::string(base::rawValue(status.readiness)) +
                                                              ".");
}

// The settings pages show the status that a run found.
void showAgentToolStatus(MireluneDashboardModel& model, AIAutomationMethod method, const keelbase::AutomationDependencyStatus& status) {
    if (method == AIAutomationMethod::browserUse) {
        model.set_browserUseAutomationStatus(status);
        return;
    }
    model.set_computerUseAutomationStatus(status);
    model.set_cuaDriverStatus(cuaDriverStatus(status));
}


}  // namespace

void DashboardAutomation::executeAIAutomationProposal(Proposal proposal, base::UUID requestID) {
    MireluneDashboardModel::AutomationDisplayMetadata metadata = MireluneDashboardModel::automationDisplayMetadata(proposal);
    model_.set_sonatraAutomationResultSummary("Checking " + keelbase::displayName(proposal.method));
    model_.set_sonatraAutomationResultDetail(std::nullopt);
    model_.set_sonatraAutomationProgressDetail(std::nullopt);
    model_.set_sonatraAutomationTaskTitle(proposal.taskTitle);
    model_.set_sonatraAutomationCommandText(metadata.command);
    model_.set_sonatraAutomationScriptText(metadata.script);
    model_.set_sonatraAutomationModelSummary(metadata.model);
    model_.set_sonatraAutomationSuccessMessage(std::nullopt);
    model_.set_sonatraExecutionState(runningState(proposal, requestID));
    syncOverlay();
    model_.set_activeCUAExecutionID(requestID);

    if (const auto& previous = model_.activeAIAutomationTask()) previous->cancel();
    const DashboardTask task;
    model_.activeAIAutomationTask() = task;
    runAutomation(std::move(proposal), requestID, std::move(metadata), task);
}

sonatra::AIAgentAutomationRunRequest DashboardAutomation::automationAgentRunRequest(const Proposal& proposal, Method method,
                                                                                    const keelbase::SonatraSettings& settings) {
    if (!proposal.providerID || !proposal.modelID) throw sonatra::SonatraProviderError::missingModel();
    std::optional<keelbase::ResolvedAIProvider> resolved = keelbase::resolveAIProvider(settings.aiProviderConfigurations, *proposal.providerID);
    if (!resolved) throw sonatra::SonatraProviderError::missingModel();
    resolved->configuration.selectedModelID = proposal.modelID;
    sonatra::AIAgentAutomationRunRequest request;
    request.executionID = proposal.requestID;
    request.method = method;
    request.userInstruction = proposal.proposedInstruction;
    request.provider = std::move(resolved->descriptor);
    request.configuration = std::move(resolved->configuration);
    request.modelID = *proposal.modelID;
    const keelbase::AIAutomationSectionConfiguration& browser = settings.automationConfiguration.browserUse;
    request.browserUseOptions = {browser.activatesNewBrowserTabs, browser.closesBrowserTabsOnFinish};
    return request;
}

QCoro::Task<void> DashboardAutomation::runAutomation(Proposal proposal, base::UUID requestID,
                                                     MireluneDashboardModel::AutomationDisplayMetadata metadata, DashboardTask task) {
    const QPointer<MireluneDashboardModel> self(&model_);
    const dashboard::TiedToDashboard tie(model_, task);
    platform::Scheduler& clock = *model_.environment().scheduler;
    std::exception_ptr failure;
    try {
        checkPrivacyBeforeRun(proposal);
        auto preparing = prepareRun(proposal, executorProposal(proposal), task);
        const RunClosure run = co_await std::move(preparing);
        if (!self) co_return;
        if (task.isCancelled()) throw base::CancellationError();
        model_.voiceCoordinator().startAutomation(requestID);
        model_.set_sonatraExecutionState(runningState(proposal, requestID));
        model_.set_sonatraAutomationResultSummary(base::Localizer::string("MireluneFeature", "Dashboard.RunningSummary"));
        model_.set_sonatraAutomationResultDetail(std::nullopt);
        model_.set_sonatraAutomationProgressDetail(initialAutomationProgressDetail(proposal));
        syncOverlay();

        const platform::Duration start = clock.uptime();
        const keelbase::AutomationExecutionResult result = co_await run();
        if (!self) co_return;
        const std::int64_t durationMs = voicerequest::wholeMilliseconds((clock.uptime() - start).count());
        // A run that came back after a cancel is not the user's any more, whatever it returned.
        if (task.isCancelled()) throw base::CancellationError();
        model_.voiceCoordinator().complete(requestID);
        completeAIAutomationRun({requestID, result, proposal, automationResultDisplay(result), std::move(metadata), durationMs}, task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    if (base::isCancellation(failure)) {
        endCancelledAIAutomationRun(requestID, proposal, task);
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        failAIAutomationRun(requestID, proposal, error, task);
    } catch (...) {
        failAIAutomationRun(requestID, proposal, std::runtime_error("Unknown error."), task);
    }
}

// Full privacy mode may have been switched on while the proposal waited.
void DashboardAutomation::checkPrivacyBeforeRun(const Proposal& proposal) const {
    using namespace mirelunestorage::AppPrivacySettings;
    const platform::UserDefaults& defaults = *model_.environment().defaults;
    if (!allowsAIAutomation(defaults)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.AIAutomationDisabledByPrivacyLog"));
    }
    if (proposal.method == AIAutomationMethod::scriptAutomation || !proposal.providerID || allowsRemoteLLM(defaults)) return;
    const auto resolved = keelbase::resolveAIProvider(model_.sonatraSettings().aiProviderConfigurations, *proposal.providerID);
    if (resolved && isRemoteAIProvider(resolved->descriptor, resolved->configuration)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.RemoteLLMDisabledByPrivacyError"));
    }
}

QCoro::Task<DashboardAutomation::RunClosure> DashboardAutomation::prepareRun(Proposal proposal, keelbase::AutomationProposal automationProposal,
                                                                             DashboardTask task) {
    const QPointer<MireluneDashboardModel> self(&model_);
    const keelbase::SonatraSettings settings = model_.sonatraSettings();
    switch (proposal.method) {
        case AIAutomationMethod::auto_:
        case AIAutomationMethod::computerUse:
        case AIAutomationMethod::browserUse: {
            const AIAutomationMethod method =
                proposal.method == AIAutomationMethod::browserUse ? AIAutomationMethod::browserUse : AIAutomationMethod::computerUse;
            std::shared_ptr<sonatra::AIAgentAutomationClient> client = clients_.makeAgentClient(method);
            auto checking = client->statusForRun(task.token());
            const keelbase::AutomationDependencyStatus status = co_await std::move(checking);
            if (!self) throw base::CancellationError();
            showAgentToolStatus(model_, method, status);
            requireReady(keelbase::displayName(method), status);
            sonatra::AIAgentAutomationRunRequest request = automationAgentRunRequest(proposal, method, settings);
            co_return [client, request = std::move(request), chat = clients_.makeChatClient(), progress = progressHandler(), task] {
                return client->runAgent(request, chat, progress, task.token());
            };
        }
        case AIAutomationMethod::scriptAutomation: {
            const keelbase::ScriptAutomationOptions options = settings.automationConfiguration.scriptOptions;
            if (options.executionPresentation == keelbase::AutomationExecutionPresentation::overlay) co_return prepareEmbeddedRun(proposal, task);
            std::shared_ptr<sonatra::ScriptAutomationExecutor> executor = clients_.makeScriptExecutor();
            co_return [executor, automationProposal, options, progress = progressHandler(), task] {
                return executor->run(automationProposal, options, progress, task.token());
            };
        }
    }
    throw sonatra::AutomationClientError::unsupportedProposal("Unknown automation method.");
}

// Each report goes to the main thread on its own, for as long as the dashboard lives.
sonatra::AutomationExecutionProgressHandler DashboardAutomation::progressHandler() {
    return [self = QPointer<MireluneDashboardModel>(&model_), automation = this](
               const sonatra::AutomationExecutionProgress& progress) {
        platform::postToMainThread([self, automation, progress] {
            if (self) automation->updateAIAutomationProgress(progress);
        });
    };
}

}  // namespace mirelunefeature
