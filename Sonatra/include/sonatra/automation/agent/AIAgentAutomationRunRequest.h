#pragma once

#include <sonatra/automation/clients/BrowserUseAutomationOptions.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <base/UUID.h>

#include <string>

namespace sonatra {

// One task for the agent runner.
struct AIAgentAutomationRunRequest {
    base::UUID executionID;  // names the tool server process and every progress report
    keelbase::AIAutomationMethod method = keelbase::AIAutomationMethod::computerUse;
    std::string userInstruction;
    keelbase::AIProviderDescriptor provider;
    keelbase::AIProviderConfiguration configuration;
    std::string modelID;
    BrowserUseAutomationOptions browserUseOptions;  // read for browser use only
    // A model that has not finished after this many tool calls ends the run, so that it is not
    // billed turn after turn until someone cancels.
    int maximumTurns = 50;

    friend bool operator==(const AIAgentAutomationRunRequest&, const AIAgentAutomationRunRequest&) = default;
};

}  // namespace sonatra
