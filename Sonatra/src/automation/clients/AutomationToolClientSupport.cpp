#include "AutomationToolClientSupport.h"

#include "runtime/Joined.h"

#include <sonatra/automation/process/ProcessProgressHandler.h>
#include <sonatra/runtime/SecretRedactor.h>

#include <platform/Scheduler.h>

namespace sonatra::detail {

keelbase::AutomationDependencyStatus notInstalledStatus() {
    auto status = keelbase::AutomationDependencyStatus::unknown();
    status.readiness = keelbase::AutomationDependencyReadiness::notInstalled;
    status.lastCheckedAt = platform::Scheduler::shared().now();
    return status;
}

std::string combinedProbeOutput(std::initializer_list<const AutomationProcessOutput*> outputs) {
    std::vector<std::string> texts;
    for (const auto* output : outputs) {
        texts.push_back(output->stdout);
        texts.push_back(output->stderr);
    }
    return SecretRedactor::redact(joined(texts, "\n"));
}

AutomationProgress directRunProgress(const base::UUID& executionID, keelbase::AIAutomationMethod method,
                                     const AutomationExecutionProgressHandler& progress) {
    if (!progress) return nullptr;
    return processProgressHandler(executionID, method, progress);
}

keelbase::AutomationExecutionResult directRunResult(const base::UUID& executionID, keelbase::AIAutomationMethod method,
                                                    const AutomationProcessOutput& output) {
    return {.executionID = executionID,
            .method = method,
            .exitCode = output.exitCode,
            .stdout = SecretRedactor::redact(output.stdout),
            .stderr = SecretRedactor::redact(output.stderr)};
}

}  // namespace sonatra::detail
