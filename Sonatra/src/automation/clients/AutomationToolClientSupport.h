#pragma once

#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationProcessOutput.h>
#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/AutomationExecutionResult.h>

#include <base/UUID.h>

#include <initializer_list>
#include <string>

// What the computer-use and browser-use clients share beyond the records.
namespace sonatra::detail {

// Nothing installed: checked now, both permissions unknown, everything else absent.
keelbase::AutomationDependencyStatus notInstalledStatus();
// The standard output and standard error of each probe, in order, joined by line feeds and masked.
std::string combinedProbeOutput(std::initializer_list<const AutomationProcessOutput*> outputs);
// The runner callback of a direct run: none without a caller's callback.
AutomationProgress directRunProgress(const base::UUID& executionID, keelbase::AIAutomationMethod method,
                                     const AutomationExecutionProgressHandler& progress);
// The result of a direct run: the command's exit code and both texts masked.
keelbase::AutomationExecutionResult directRunResult(const base::UUID& executionID, keelbase::AIAutomationMethod method,
                                                    const AutomationProcessOutput& output);

}  // namespace sonatra::detail
