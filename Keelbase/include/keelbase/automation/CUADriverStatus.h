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

enum class CUADriverReadiness { notInstalled, installedNotOnPath, daemonStopped, daemonRunning, permissionsMissing, ready, error };

// What was last learned about the computer-use driver.
struct CUADriverStatus {
    CUADriverReadiness readiness = CUADriverReadiness::notInstalled;
    std::optional<std::string> version;
    std::optional<std::string> binaryPath;
    std::optional<std::string> daemonState;
    CUAPermissionState accessibilityPermission = CUAPermissionState::unknown;
    CUAPermissionState screenRecordingPermission = CUAPermissionState::unknown;
    std::optional<base::Date> lastCheckedAt;
    std::optional<std::string> lastError;

    friend bool operator==(const CUADriverStatus&, const CUADriverStatus&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::CUADriverStatus> {
    using R = keelbase::CUADriverStatus;
    static constexpr std::tuple list{
        Field{"readiness", &R::readiness},
        Field{"version", &R::version},
        Field{"binaryPath", &R::binaryPath},
        Field{"daemonState", &R::daemonState},
        Field{"accessibilityPermission", &R::accessibilityPermission},
        Field{"screenRecordingPermission", &R::screenRecordingPermission},
        Field{"lastCheckedAt", &R::lastCheckedAt},
        Field{"lastError", &R::lastError},
    };
};

template <>
struct base::RawValues<keelbase::CUADriverReadiness> {
    using enum keelbase::CUADriverReadiness;
    static constexpr base::RawCase<keelbase::CUADriverReadiness> cases[] = {
        {notInstalled, "notInstalled"}, {installedNotOnPath, "installedNotOnPath"}, {daemonStopped, "daemonStopped"},
        {daemonRunning, "daemonRunning"}, {permissionsMissing, "permissionsMissing"}, {ready, "ready"}, {error, "error"}};
};
