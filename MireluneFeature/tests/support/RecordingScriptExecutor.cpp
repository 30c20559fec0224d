/*
 * Replaces the script executor with one that runs nothing. A run stores its proposal and options
 * in a shared log, sends the scripted progress reports, waits if told to and returns the scripted
 * answer.
 */
#include <mirelunefeature/testing/RecordingScriptExecutor.h>

namespace mirelunefeature::testing {

namespace {

class RecordingScriptExecutor final : public sonatra::ScriptAutomationExecutor {
public:
    explicit RecordingScriptExecutor(std::shared_ptr<ScriptExecutorLog> log) : log_(std::move(log)) {}

    // Not a coroutine, since it awaits nothing, so the exception leaves the call itself and not a
    // later co_await.
    QCoro::Task<keelbase::AutomationProposal> prepare(sonatra::ScriptAutomationRequest) override {
        throw std::logic_error("the dashboard never asks the script executor for a proposal");
    }

    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal, keelbase::ScriptAutomationOptions options,
                                                         sonatra::AutomationExecutionProgressHandler progress,
                                                         base::CancellationToken) override {
        // Keeps the log alive through the sleep, even if the executor is destroyed meanwhile.
        const std::shared_ptr<ScriptExecutorLog> log = log_;
        log->runs.push_back({proposal, options});
        // Each report is a copy, so the id set here does not change the script.
        for (auto report : log->progress) {
            report.executionID = proposal.id;
            if (progress) progress(report);
        }
        if (log->takes.count() > 0) co_await platform::Scheduler::shared().sleep(log->takes);
        // Read after the wait, so a test can still change the answer during it.
        keelbase::AutomationExecutionResult result = log->answer;
        result.executionID = proposal.id;
        co_return result;
    }

    // Only notes the id; a waiting run still finishes with its answer.
    QCoro::Task<void> cancel(base::UUID executionID) override {
        log_->cancels.push_back(executionID);
        co_return;
    }

private:
    std::shared_ptr<ScriptExecutorLog> log_;
};

}  // namespace

std::unique_ptr<sonatra::ScriptAutomationExecutor> makeRecordingScriptExecutor(std::shared_ptr<ScriptExecutorLog> log) {
    return std::make_unique<RecordingScriptExecutor>(std::move(log));
}

}  // namespace mirelunefeature::testing
