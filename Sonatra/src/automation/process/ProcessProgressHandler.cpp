#include <sonatra/automation/process/ProcessProgressHandler.h>

#include <sonatra/runtime/SecretRedactor.h>

namespace sonatra {

AutomationProgress processProgressHandler(base::UUID executionID, keelbase::AIAutomationMethod method,
                                          AutomationExecutionProgressHandler progress) {
    return [executionID, method, progress = std::move(progress)](const std::string& stdout, const std::string& stderr) {
        progress({executionID, method, SecretRedactor::redact(stdout), SecretRedactor::redact(stderr)});
    };
}

}  // namespace sonatra
