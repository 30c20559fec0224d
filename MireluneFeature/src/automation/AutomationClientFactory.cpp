#include <mirelunefeature/automation/AutomationClientFactory.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <platform/ui/OverlayWindow.h>

#include <QDir>

namespace mirelunefeature {

AutomationClientFactory AutomationClientFactory::live(MireluneDashboardModel& model) {
    const std::string home = QDir::homePath().toStdString();
    AutomationClientFactory factory;
    factory.makeAgentClient = [home](keelbase::AIAutomationMethod method) -> std::unique_ptr<sonatra::AIAgentAutomationClient> {
        if (method == keelbase::AIAutomationMethod::browserUse)
            return std::make_unique<sonatra::ProcessBrowserUseAutomationClient>(MireluneDashboardModel::browserUseExecutableCandidates(home));
        return std::make_unique<sonatra::ProcessComputerUseAutomationClient>(MireluneDashboardModel::computerUseExecutableCandidates(home));
    };
    factory.makeScriptExecutor = [] { return std::make_unique<sonatra::ProcessScriptAutomationExecutor>(); };
    factory.makeChatClient = [&model]() -> std::shared_ptr<sonatra::ChatCompletionClient> {
        // The client keeps references; the deleter keeps the HTTP client alive as long.
        std::shared_ptr<sonatra::SonatraHTTPClient> session = model.sonatraHTTPClient();
        return std::shared_ptr<sonatra::ChatCompletionClient>(
            new sonatra::URLSessionChatCompletionClient(*session, model.sonatraCredentialStore()),
            [session](sonatra::ChatCompletionClient* client) { delete client; });
    };
    factory.makeCompletionWindow = [] { return std::make_shared<platform::ui::OverlayWindow>(platform::ui::floatingWindowLevel); };
    return factory;
}

}  // namespace mirelunefeature
