#include <keelbase/automation/AutomationInstallerCommands.h>

namespace keelbase::AutomationInstallerCommands {

namespace {

using enum AutomationDependencyReadiness;

std::vector<std::string> browserUseLines(AutomationDependencyReadiness readiness) {
    switch (readiness) {
    case needsPermissions:
    case needsSetup: return {"open-browser-use setup", "open-browser-use ping"};
    case extensionMissing: return {"open-browser-use setup", "open-browser-use profiles --connected"};
    case browserDisconnected:
        return {"Recheck opens Google Chrome, then runs:", "open-browser-use ping", "open-browser-use profiles --connected"};
    case unknown:
    case notInstalled:
    case ready:
    case error: break;
    }
    return {"npm i -g open-browser-use", "open-browser-use setup"};
}

}  // namespace

std::vector<std::string> lines(AIAutomationMethod method, AutomationDependencyReadiness readiness) {
    switch (method) {
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: return {"npm i -g open-computer-use", "open-computer-use", "open-computer-use doctor"};
    case AIAutomationMethod::browserUse: return browserUseLines(readiness);
    case AIAutomationMethod::scriptAutomation: break;
    }
    return {};
}

std::string text(AIAutomationMethod method, AutomationDependencyReadiness readiness) {
    std::string joined;
    for (const auto& line : lines(method, readiness)) joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

bool installsPackage(AIAutomationMethod method, AutomationDependencyReadiness readiness) {
    const auto all = lines(method, readiness);
    return !all.empty() && all.front().starts_with("npm i -g ");
}

}  // namespace keelbase::AutomationInstallerCommands
