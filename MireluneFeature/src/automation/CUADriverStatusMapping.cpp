#include <mirelunefeature/automation/CUADriverStatusMapping.h>

namespace mirelunefeature {

keelbase::CUADriverReadiness cuaDriverReadiness(keelbase::AutomationDependencyReadiness readiness) {
    using keelbase::AutomationDependencyReadiness;
    using keelbase::CUADriverReadiness;
    switch (readiness) {
        case AutomationDependencyReadiness::notInstalled:
            return CUADriverReadiness::notInstalled;
        case AutomationDependencyReadiness::needsPermissions:
            return CUADriverReadiness::permissionsMissing;
        case AutomationDependencyReadiness::ready:
            return CUADriverReadiness::ready;
        case AutomationDependencyReadiness::error:
            return CUADriverReadiness::error;
        case AutomationDependencyReadiness::unknown:
        case AutomationDependencyReadiness::needsSetup:
        case AutomationDependencyReadiness::extensionMissing:
        case AutomationDependencyReadiness::browserDisconnected:
            return CUADriverReadiness::daemonStopped;
    }
    return CUADriverReadiness::daemonStopped;
}

keelbase::CUADriverStatus cuaDriverStatus(const keelbase::AutomationDependencyStatus& status) {
    keelbase::CUADriverStatus driver;
    driver.readiness = cuaDriverReadiness(status.readiness);
    driver.version = status.version;
    driver.binaryPath = status.binaryPath;
    driver.accessibilityPermission = status.accessibilityPermission;
    driver.screenRecordingPermission = status.screenRecordingPermission;
    driver.lastCheckedAt = status.lastCheckedAt;
    driver.lastError = status.lastError;
    return driver;
}

}  // namespace mirelunefeature
