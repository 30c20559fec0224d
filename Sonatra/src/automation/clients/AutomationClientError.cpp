#include <sonatra/automation/clients/AutomationClientError.h>

namespace sonatra {

AutomationClientError::AutomationClientError(Kind kind, const std::string& message)
    : base::Error("AutomationClientError", static_cast<int>(kind), message), kind_(kind) {}

AutomationClientError AutomationClientError::executableMissing(const std::string& name) {
    return {Kind::executableMissing, name + " is not installed or is not executable."};
}

AutomationClientError AutomationClientError::timedOut(int seconds) {
    return {Kind::timedOut, "Automation timed out after " + std::to_string(seconds) + " seconds."};
}

AutomationClientError AutomationClientError::unsupportedProposal(const std::string& message) {
    return {Kind::unsupportedProposal, message};
}

}  // namespace sonatra
