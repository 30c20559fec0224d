/*
 * Maps automation methods to their identifier, label and icon name, and lists those that can be
 * configured.
 */
#include <keelbase/automation/AIAutomationMethod.h>

namespace keelbase {

std::string id(AIAutomationMethod method) { return std::string(base::rawValue(method)); }

std::string displayName(AIAutomationMethod method) {
    switch (method) {
    case AIAutomationMethod::auto_: return "Auto";
    case AIAutomationMethod::computerUse: return "Computer Use";
    case AIAutomationMethod::browserUse: return "Browser Use";
    case AIAutomationMethod::scriptAutomation: return "Script Automation";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // a method that was not handled.
    return {};
}

std::string systemImageName(AIAutomationMethod method) {
    switch (method) {
    case AIAutomationMethod::auto_: return "sparkles";
    case AIAutomationMethod::computerUse: return "desktopcomputer";
    case AIAutomationMethod::browserUse: return "globe";
    case AIAutomationMethod::scriptAutomation: return "terminal";
    }
    return {};
}

std::vector<AIAutomationMethod> configurableMethods() {
    // The automatic method is left out because it has no section of its own in
    // AIAutomationConfiguration.
    return {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse, AIAutomationMethod::scriptAutomation};
}

}  // namespace keelbase
