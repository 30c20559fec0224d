#include <sonatra/automation/clients/AIAgentAutomationClient.h>

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

namespace sonatra {

std::unique_ptr<AIAgentAutomationClient> makeAIAgentAutomationClient(keelbase::AIAutomationMethod method) {
    using keelbase::AIAutomationMethod;
    switch (method) {
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: return std::make_unique<ProcessComputerUseAutomationClient>();
    case AIAutomationMethod::browserUse: return std::make_unique<ProcessBrowserUseAutomationClient>();
    case AIAutomationMethod::scriptAutomation: break;
    }
    throw AutomationClientError::unsupportedProposal("Script Automation has no agent client.");
}

}  // namespace sonatra
