#include <sonatra/automation/process/AutomationDirectory.h>

#include <platform/StandardPaths.h>

namespace sonatra {

std::filesystem::path automationDirectory() { return platform::StandardPaths::privateTemporaryDirectory("Mirelune-Automation"); }

}  // namespace sonatra
