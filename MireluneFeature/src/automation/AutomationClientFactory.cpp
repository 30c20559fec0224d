#include <mirelunefeature/automation/AutomationClientFactory.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "automation/CredentialReadingChatCompletionClient.h"

#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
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
        return std::make_shared<CredentialReadingChatCompletionClient>(
            model.sonatraHTTPClient(), [&model](std::vector<std::string> references) { return model.readRequestCredentials(std::move(references)); });
    };
    factory.makeCompletionWindow = [] { return std::make_shared<platform::ui::OverlayWindow>(platform::ui::floatingWindowLevel); };
    return factory;
}

}  // namespace mirelunefeature
