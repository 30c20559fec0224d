#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>

#include <string>
#include <vector>

namespace keelbase {

// The command lines that install or set up the outside tool of a method, by the tool's
// readiness: what the installer runs in a terminal and what the settings page shows for
// copying. Computer use (and `auto_`) has one list at every readiness; script automation has
// none. For browser use at browserDisconnected the first line is an explanation, not a command:
// Recheck opens the browser first, and no installer runs at that readiness.
namespace AutomationInstallerCommands {

std::vector<std::string> lines(AIAutomationMethod method, AutomationDependencyReadiness readiness);
// The lines joined by single line breaks, without one at the end.
std::string text(AIAutomationMethod method, AutomationDependencyReadiness readiness);
// Whether the lines install a package globally (they begin with "npm i -g").
bool installsPackage(AIAutomationMethod method, AutomationDependencyReadiness readiness);

}  // namespace AutomationInstallerCommands

}  // namespace keelbase
