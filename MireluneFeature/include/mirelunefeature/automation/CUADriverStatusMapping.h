#pragma once

#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/CUADriverStatus.h>

namespace mirelunefeature {

// The computer-use driver's status as the automation page shows it, read off a tool's
// dependency status: the readiness mapped (nothing maps to installedNotOnPath or
// daemonRunning), the version, path, permissions, check time and error copied, no daemon state.
keelbase::CUADriverReadiness cuaDriverReadiness(keelbase::AutomationDependencyReadiness readiness);
keelbase::CUADriverStatus cuaDriverStatus(const keelbase::AutomationDependencyStatus& status);

}  // namespace mirelunefeature
