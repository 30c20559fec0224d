#include <keelbase/CUADriverStatus.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const CUADriverStatus& s) {
    json = base::Json::object();
    base::encodeKey(json, "readiness", s.readiness);
    base::encodeKey(json, "version", s.version);
    base::encodeKey(json, "binaryPath", s.binaryPath);
    base::encodeKey(json, "daemonState", s.daemonState);
    base::encodeKey(json, "accessibilityPermission", s.accessibilityPermission);
    base::encodeKey(json, "screenRecordingPermission", s.screenRecordingPermission);
    base::encodeKey(json, "lastCheckedAt", s.lastCheckedAt);
    base::encodeKey(json, "lastError", s.lastError);
}

void from_json(const base::Json& json, CUADriverStatus& s) {
    s.readiness = base::decodeKey<CUADriverReadiness>(json, "readiness");
    s.version = base::decodeOptionalKey<std::string>(json, "version");
    s.binaryPath = base::decodeOptionalKey<std::string>(json, "binaryPath");
    s.daemonState = base::decodeOptionalKey<std::string>(json, "daemonState");
    s.accessibilityPermission = base::decodeKey<CUAPermissionState>(json, "accessibilityPermission");
    s.screenRecordingPermission = base::decodeKey<CUAPermissionState>(json, "screenRecordingPermission");
    s.lastCheckedAt = base::decodeOptionalKey<base::Date>(json, "lastCheckedAt");
    s.lastError = base::decodeOptionalKey<std::string>(json, "lastError");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::CUADriverStatus>::operator()(const keelbase::CUADriverStatus& s) const noexcept {
    base::HashFeed h;
    h << s.readiness << s.version << s.binaryPath << s.daemonState << s.accessibilityPermission << s.screenRecordingPermission;
    h << s.lastCheckedAt << s.lastError;
    return h.value();
}
