#pragma once

#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include <keelbase/automation/AIAutomationMethod.h>

#include <base/UUID.h>

namespace sonatra {

// A runner callback that reports each (standard output, standard error) pair to `progress` as
// the execution's progress, both texts masked with SecretRedactor.
AutomationProgress processProgressHandler(base::UUID executionID, keelbase::AIAutomationMethod method,
                                          AutomationExecutionProgressHandler progress);

}  // namespace sonatra
