#pragma once

#include <mirelunefeature/automation/AutomationClientFactory.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationExecutionResult.h>
#include <keelbase/automation/AutomationProposal.h>
#include <keelbase/automation/AutomationScriptProposal.h>
#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/settings/SonatraSettings.h>
#include <mireluneoverlays/VoiceCaptureOverlayTerminalViewProvider.h>
#include <sonatra/automation/agent/AIAgentAutomationRunRequest.h>
#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirelunefeature {

// The automation side of a voice request: the spoken request becomes a proposal (method,
// instruction, title, model, recording), which waits for the user or runs through the
// computer-use or browser-use agent, the script executor in an outside terminal, or the
// embedded terminal; its progress and result texts, its completion, history entry and log line.
// A script proposal always waits for the user's confirmation. Owned by the dashboard, which it
// outlives never; main thread. Runs one task at a time, held in the dashboard's
// activeAIAutomationTask.
class DashboardAutomation final : public VoiceAutomationHandling {
public:
    using Method = keelbase::AIAutomationMethod;
    using Proposal = sonatra::SonatraAutomationProposal;
    using TerminalWindowRef = keelbase::AutomationExecutionResult::TerminalWindowRef;

    // Installs the terminal view provider on the dashboard's overlay model.
    DashboardAutomation(MireluneDashboardModel& model, AutomationClientFactory clients);
    ~DashboardAutomation() override;
    DashboardAutomation(const DashboardAutomation&) = delete;
    DashboardAutomation& operator=(const DashboardAutomation&) = delete;

    // The request's continuation after its speech is cleaned and processing started.
    QCoro::Task<void> prepareAutomationRequest(VoiceAutomationRequest request) override;

    // Confirmation and cancellation.
    void confirmCurrentAIAutomationIfPossible() override;
    void confirmPendingAIAutomation(base::UUID requestID) override;
    // Closes the terminal completion panel when one is up, and does nothing else then.
    void cancelCurrentAIAutomationIfPossible() override;
    // Back to idle at once; the capture, the streaming session, the run's processes and the
    // coordinator are ended afterwards in a task of their own.
    void cancelPendingAIAutomation(base::UUID requestID) override;
    void dismissAutomationCompletion() override;

    // The method a request of `method` runs with: the browser keywords, then the terminal
    // keywords, found anywhere in the lower-cased text; computer use otherwise. Only `auto_` is
    // routed.
    static Method routeAIAutomationMethod(Method method, std::string_view cleanedText);

    // The script proposal text the model wrote for the request, unchanged. Throws when AI
    // automation or the remote model is not allowed and when no model is configured.
    QCoro::Task<std::string> postProcessAutomationInstruction(std::string text, keelbase::SonatraSettings settings, Method method) override;
    // The request rewritten into one clean instruction; none for script automation, a blank
    // request or no model. Throws when the remote model is not allowed.
    QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> optimizeAutomationVoiceInstruction(std::string text,
                                                                                                    keelbase::SonatraSettings settings,
                                                                                                    Method method) override;
    static constexpr const char* optimizationPromptID = "automation_voice_instruction_optimization";
    static const std::string& automationVoiceInstructionOptimizationPrompt();
    // A model's answer as a bare instruction: no invisible characters, fence, JSON wrapper or
    // surrounding quote pair; `fallback` when nothing is left.
    static std::string normalizedAutomationInstructionOutput(std::string_view output, std::string_view fallback);

    // Puts the request in its running state and starts its run task; a run already going is
    // cancelled first.
    void executeAIAutomationProposal(Proposal proposal, base::UUID requestID);
    // Throws SonatraProviderError::missingModel without a model or a configured provider for it.
    static sonatra::AIAgentAutomationRunRequest automationAgentRunRequest(const Proposal& proposal, Method method,
                                                                          const keelbase::SonatraSettings& settings);

    // <automation folder>/<EXECUTION-ID>.sh, made new for this run only (never through a link),
    // readable and runnable by the user alone. Throws base::Error, with the folder's or the
    // file's problem, before anything runs.
    static std::filesystem::path writeAutomationScriptFile(std::string_view script, const base::UUID& executionID);
    // SHELL, else the account's login shell, else /bin/zsh.
    static std::string defaultShellPath();
    // Replaces the completion panel with one docked on the terminal's window, on the focused
    // screen, else the first; none without a screen.
    void showTerminalCompletionOverlay(const std::string& title, const TerminalWindowRef& terminalWindow);

    // The console's texts. Output of the runs is masked for secrets before it is shown or kept.
    static std::string initialAutomationProgressDetail(const Proposal& proposal);
    static std::optional<std::string> automationProgressDetail(const sonatra::AutomationExecutionProgress& progress);
    static std::optional<std::string> automationResultDetail(const keelbase::AutomationExecutionResult& result);
    // At most `maxLength` user-perceived characters, trimmed and followed by "..." when cut.
    static std::string truncatedAutomationResultDetail(std::string_view text, std::size_t maxLength);
    static constexpr std::size_t resultDetailLimit = 700;
    struct ResultDisplay {
        std::string summary;
        std::optional<std::string> detail;
        friend bool operator==(const ResultDisplay&, const ResultDisplay&) = default;
    };
    static ResultDisplay automationResultDisplay(const keelbase::AutomationExecutionResult& result);
    // Reports of another run, of a finished one, or that change nothing are dropped.
    void updateAIAutomationProgress(const sonatra::AutomationExecutionProgress& progress);

    // The three endings of a run.
    struct RunOutcome {
        base::UUID requestID;
        keelbase::AutomationExecutionResult result;
        Proposal proposal;
        ResultDisplay display;
        MireluneDashboardModel::AutomationDisplayMetadata metadata;
        std::int64_t durationMilliseconds = 0;
    };
    // Each ending lets go of `task` in activeAIAutomationTask, unless a newer run holds it.
    void completeAIAutomationRun(const RunOutcome& outcome, const DashboardTask& task);
    void failAIAutomationRun(const base::UUID& requestID, const Proposal& proposal, const std::exception& error, const DashboardTask& task);
    void endCancelledAIAutomationRun(const base::UUID& requestID, const Proposal& proposal, const DashboardTask& task);
    // How long a computer-use run's "Success" stays before the console goes idle.
    static constexpr double successMessageDuration = 2.0;

private:
    using RunClosure = std::function<QCoro::Task<keelbase::AutomationExecutionResult>()>;

    QCoro::Task<void> runAutomation(Proposal proposal, base::UUID requestID, MireluneDashboardModel::AutomationDisplayMetadata metadata,
                                    DashboardTask task);
    QCoro::Task<RunClosure> prepareRun(Proposal proposal, keelbase::AutomationProposal automationProposal, DashboardTask task);
    RunClosure prepareEmbeddedRun(const Proposal& proposal, const DashboardTask& task);
    void checkPrivacyBeforeRun(const Proposal& proposal) const;
    sonatra::AutomationExecutionProgressHandler progressHandler();
    void recordFinishedRun(const RunOutcome& outcome);
    void clearAutomationTexts();
    void releaseRunTask(const DashboardTask& task);
    void closeTerminalCompletionPanel();
    void closeTerminalSession();
    void syncOverlay() const;
    void hidePanels(bool animated) const;
    bool isRunning(const base::UUID& requestID) const;

    MireluneDashboardModel& model_;
    AutomationClientFactory clients_;
};

// The console's terminal: the dashboard's embedded session, or a view without one.
std::shared_ptr<mireluneoverlays::VoiceCaptureOverlayTerminalViewProvider> makeGhosttyTerminalOverlayProvider(MireluneDashboardModel& model);

}  // namespace mirelunefeature
