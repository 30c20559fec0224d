#pragma once

#include <sonatra/automation/scripts/ScriptAutomationExecutor.h>

#include <platform/Scheduler.h>

#include <memory>
#include <vector>

namespace mirelunefeature::testing {

// What the recording script executors answer and were asked. Every executor made over one log
// shares it, as the real ones share their registry of runs. Main thread.
struct ScriptExecutorLog {
    struct Run {
        keelbase::AutomationProposal proposal;
        keelbase::ScriptAutomationOptions options;
    };
    keelbase::AutomationExecutionResult answer;  // its executionID is replaced by the proposal's id
    platform::Duration takes{};                  // slept on the shared scheduler, whatever the token says
    std::vector<sonatra::AutomationExecutionProgress> progress;  // reported before the sleep
    std::vector<Run> runs;
    std::vector<base::UUID> cancels;
};

std::unique_ptr<sonatra::ScriptAutomationExecutor> makeRecordingScriptExecutor(std::shared_ptr<ScriptExecutorLog> log);

}  // namespace mirelunefeature::testing
