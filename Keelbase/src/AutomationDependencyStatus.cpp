#include <keelbase/AutomationDependencyStatus.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

AutomationDependencyStatus AutomationDependencyStatus::unknown() {
    static const AutomationDependencyStatus status{};
    return status;
}

void to_json(base::Json& json, const AutomationDependencyStatus& s) {
    json = base::Json::object();
    base::encodeKey(json, "readiness", s.readiness);
    base::encodeKey(json, "version", s.version);
    base::encodeKey(json, "binaryPath", s.binaryPath);
    base::encodeKey(json, "accessibilityPermission", s.accessibilityPermission);
    base::encodeKey(json, "screenRecordingPermission", s.screenRecordingPermission);
    base::encodeKey(json, "nativeHostStatus", s.nativeHostStatus);
    base::encodeKey(json, "extensionStatus", s.extensionStatus);
    base::encodeKey(json, "extensionVersion", s.extensionVersion);
    base::encodeKey(json, "activeSessionPath", s.activeSessionPath);
    base::encodeKey(json, "lastCheckedAt", s.lastCheckedAt);
    base::encodeKey(json, "lastError", s.lastError);
}

void from_json(const base::Json& json, AutomationDependencyStatus& s) {
    s.readiness = base::decodeKey<AutomationDependencyReadiness>(json, "readiness");
    s.version = base::decodeOptionalKey<std::string>(json, "version");
    s.binaryPath = base::decodeOptionalKey<std::string>(json, "binaryPath");
    s.accessibilityPermission = base::decodeKey<CUAPermissionState>(json, "accessibilityPermission");
    s.screenRecordingPermission = base::decodeKey<CUAPermissionState>(json, "screenRecordingPermission");
    s.nativeHostStatus = base::decodeOptionalKey<std::string>(json, "nativeHostStatus");
    s.extensionStatus = base::decodeOptionalKey<std::string>(json, "extensionStatus");
    s.extensionVersion = base::decodeOptionalKey<std::string>(json, "extensionVersion");
    s.activeSessionPath = base::decodeOptionalKey<std::string>(json, "activeSessionPath");
    s.lastCheckedAt = base::decodeOptionalKey<base::Date>(json, "lastCheckedAt");
    s.lastError = base::decodeOptionalKey<std::string>(json, "lastError");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AutomationDependencyStatus>::operator()(const keelbase::AutomationDependencyStatus& s) const noexcept {
    base::HashFeed h;
    h << s.readiness << s.version << s.binaryPath << s.accessibilityPermission << s.screenRecordingPermission;
    h << s.nativeHostStatus << s.extensionStatus << s.extensionVersion << s.activeSessionPath << s.lastCheckedAt << s.lastError;
    return h.value();
}
