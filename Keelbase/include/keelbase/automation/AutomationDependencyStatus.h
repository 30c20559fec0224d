/*
 * Records what a check of an outside automation tool found: an overall readiness, the details
 * behind it, and when the check took place. Absent optionals mean that nothing was learned about
 * that detail, which differs from an empty text. The tables at the end give the stored keys and
 * the stored names of the readiness values.
 */
#pragma once

#include <keelbase/automation/CUAPermissionState.h>

#include <base/Date.h>
#include <base/Fields.h>
#include <base/Json.h>
#include <base/RawValues.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// AutomationInstallerCommands picks its lines by this value, so a new readiness needs a decision
// there and a row in the table of raw values below.
enum class AutomationDependencyReadiness {
    unknown, notInstalled, needsPermissions, needsSetup, extensionMissing, browserDisconnected, ready, error
};

// What was last learned about a computer-use or browser-use tool server.
struct AutomationDependencyStatus {
    AutomationDependencyReadiness readiness = AutomationDependencyReadiness::unknown;
    std::optional<std::string> version;
    std::optional<std::string> binaryPath;
    // Unknown is kept apart from a definite answer, so a status that was never checked does not
    // read as a refusal.
    CUAPermissionState accessibilityPermission = CUAPermissionState::unknown;
    CUAPermissionState screenRecordingPermission = CUAPermissionState::unknown;
    std::optional<std::string> nativeHostStatus;
    std::optional<std::string> extensionStatus;
    std::optional<std::string> extensionVersion;
    std::optional<std::string> activeSessionPath;
    std::optional<base::Date> lastCheckedAt;
    std::optional<std::string> lastError;

    // Nothing known yet: readiness and both permissions unknown, everything else absent.
    static AutomationDependencyStatus unknown();

    // Includes lastCheckedAt, so two checks with the same findings at different times compare
    // unequal.
    friend bool operator==(const AutomationDependencyStatus&, const AutomationDependencyStatus&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AutomationDependencyStatus> {
    using R = keelbase::AutomationDependencyStatus;
    // Covers all eleven data members; the quoted keys are separate from the member names, so
    // renaming a member need not change its key.
    static constexpr std::tuple list{
        Field{"readiness", &R::readiness},
        Field{"version", &R::version},
        Field{"binaryPath", &R::binaryPath},
        Field{"accessibilityPermission", &R::accessibilityPermission},
        Field{"screenRecordingPermission", &R::screenRecordingPermission},
        Field{"nativeHostStatus", &R::nativeHostStatus},
        Field{"extensionStatus", &R::extensionStatus},
        Field{"extensionVersion", &R::extensionVersion},
        Field{"activeSessionPath", &R::activeSessionPath},
        Field{"lastCheckedAt", &R::lastCheckedAt},
        Field{"lastError", &R::lastError},
    };
};

template <>
struct base::RawValues<keelbase::AutomationDependencyReadiness> {
    using enum keelbase::AutomationDependencyReadiness;
    // Has one row for each of the eight enumerators. The texts must stay distinct, or a stored
    // name could not be mapped back to one value.
    static constexpr base::RawCase<keelbase::AutomationDependencyReadiness> cases[] = {
        {unknown, "unknown"}, {notInstalled, "notInstalled"}, {needsPermissions, "needsPermissions"}, {needsSetup, "needsSetup"},
        {extensionMissing, "extensionMissing"}, {browserDisconnected, "browserDisconnected"}, {ready, "ready"}, {error, "error"}};
};
