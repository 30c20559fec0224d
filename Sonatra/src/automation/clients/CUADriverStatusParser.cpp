#include <sonatra/automation/clients/CUADriverStatusParser.h>

#include <sonatra/runtime/SecretRedactor.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <initializer_list>

namespace sonatra::CUADriverStatusParser {

namespace {

using base::contains;
using base::containsAny;

using keelbase::CUADriverReadiness;
using keelbase::CUAPermissionState;

// "ready" and "running" count only where they are not negated; "not running" means stopped.
// `lower` is lower-cased.
std::string withoutNegations(std::string lower) {
    for (const std::string_view negation : {"not ready", "not running"}) {
        for (auto at = lower.find(negation); at != std::string::npos; at = lower.find(negation, at)) {
            lower.replace(at, negation.size(), std::string(negation.size(), ' '));
        }
    }
    return lower;
}
bool saysReady(const std::string& lower) { return contains(withoutNegations(lower), "ready"); }
bool saysRunning(const std::string& lower) { return contains(withoutNegations(lower), "running"); }
bool saysStopped(const std::string& lower) { return containsAny(lower, {"stopped", "not running"}); }

using Value = const base::Json*;  // absent: null pointer

Value member(const base::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

Value firstPresent(std::initializer_list<Value> values) {
    for (auto value : values) {
        if (value) return value;
    }
    return nullptr;
}

std::optional<std::string> stringValue(Value value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    return base::writeJson(*value);  // digits, true/false, "null", compact JSON
}

std::optional<bool> boolValue(Value value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) {
        const double number = value->get<double>();
        if (number == 1) return true;
        if (number == 0) return false;
        return std::nullopt;
    }
    if (!value->is_string()) return std::nullopt;
    const std::string text = base::lowercased(value->get<std::string>());
    for (const char* yes : {"true", "yes", "ok", "ready", "granted", "running"}) {
        if (text == yes) return true;
    }
    for (const char* no : {"false", "no", "missing", "denied", "stopped"}) {
        if (text == no) return false;
    }
    return std::nullopt;
}

CUAPermissionState permissionState(Value value) {
    if (!value) return CUAPermissionState::unknown;
    if (const auto flag = boolValue(value)) return *flag ? CUAPermissionState::granted : CUAPermissionState::missing;
    const std::string text = base::lowercased(stringValue(value).value_or(""));
    if (containsAny(text, {"granted", "ok"})) return CUAPermissionState::granted;
    if (containsAny(text, {"missing", "denied"})) return CUAPermissionState::missing;
    return CUAPermissionState::unknown;
}

CUADriverReadiness doctorReadiness(const base::Json& report, const keelbase::CUADriverStatus& status) {
    if (boolValue(member(report, "installed")) == false) return CUADriverReadiness::notInstalled;
    if (boolValue(member(report, "ready")) == true) return CUADriverReadiness::ready;
    if (status.accessibilityPermission == CUAPermissionState::missing ||
        status.screenRecordingPermission == CUAPermissionState::missing) {
        return CUADriverReadiness::permissionsMissing;
    }
    const std::string daemon = base::lowercased(status.daemonState.value_or(""));
    if (status.daemonState && saysRunning(daemon)) return CUADriverReadiness::daemonRunning;
    if (status.daemonState && saysStopped(daemon)) return CUADriverReadiness::daemonStopped;
    if (member(report, "error")) return CUADriverReadiness::error;
    return CUADriverReadiness::daemonRunning;
}

// Judged on the lines that name the permission: missing before granted.
CUAPermissionState textPermission(const std::string& lower, std::string_view name) {
    bool missing = false, granted = false;
    std::size_t start = 0;
    while (start <= lower.size()) {
        const std::size_t end = std::min(lower.find('\n', start), lower.size());
        const std::string_view line(lower.data() + start, end - start);
        if (contains(line, name)) {
            missing = missing || containsAny(line, {"missing", "denied"});
            granted = granted || containsAny(line, {"granted", "ok"});
        }
        start = end + 1;
    }
    if (missing) return CUAPermissionState::missing;
    return granted ? CUAPermissionState::granted : CUAPermissionState::unknown;
}

std::optional<std::string> version(const std::string& text) {
    static const base::Regex pattern("\\bversion[:\\s]+([0-9A-Za-z.\\-]+)", {.caseInsensitive = true});
    const auto match = pattern.firstMatch(text);
    return match ? match->group(1) : std::nullopt;
}

std::optional<std::string> daemonState(const std::string& lower) {
    if (saysRunning(lower)) return "running";
    if (saysStopped(lower)) return "stopped";
    return std::nullopt;
}

}  // namespace

std::optional<keelbase::CUADriverStatus> parseDoctorJSON(std::string_view report, const std::optional<std::string>& binaryPath,
                                                         base::Date now) {
    base::Json value;
    try {
        value = base::parseJson(report);
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    keelbase::CUADriverStatus status;
    if (const Value found = member(value, "version"); found && found->is_string()) status.version = found->get<std::string>();
    status.daemonState = stringValue(firstPresent({member(value, "daemon"), member(value, "daemon_state"), member(value, "status")}));
    const base::Json* permissions = member(value, "permissions");
    const base::Json empty = base::Json::object();
    const base::Json& nested = permissions && permissions->is_object() ? *permissions : empty;
    status.accessibilityPermission = permissionState(
        firstPresent({member(value, "accessibility"), member(value, "accessibility_permission"), member(nested, "accessibility")}));
    status.screenRecordingPermission =
        permissionState(firstPresent({member(value, "screen_recording"), member(value, "screenRecording"),
                                      member(nested, "screen_recording"), member(nested, "screenRecording")}));
    status.readiness = doctorReadiness(value, status);
    status.binaryPath = binaryPath ? binaryPath : stringValue(member(value, "binary_path"));
    if (!status.binaryPath) status.binaryPath = stringValue(member(value, "path"));
    status.lastCheckedAt = now;
    if (const auto error = stringValue(member(value, "error"))) status.lastError = SecretRedactor::redact(*error);
    return status;
}

keelbase::CUADriverStatus parseText(std::string_view text, const std::optional<std::string>& binaryPath, base::Date now) {
    const std::string redacted = SecretRedactor::redact(text);
    const std::string lower = base::lowercased(redacted);
    keelbase::CUADriverStatus status;
    status.accessibilityPermission = textPermission(lower, "accessibility");
    status.screenRecordingPermission = textPermission(lower, "screen recording");
    const bool permissionMissing = status.accessibilityPermission == CUAPermissionState::missing ||
                                   status.screenRecordingPermission == CUAPermissionState::missing;
    if (containsAny(lower, {"not installed", "command not found"})) {
        status.readiness = CUADriverReadiness::notInstalled;
    } else if (permissionMissing) {
        status.readiness = CUADriverReadiness::permissionsMissing;
    } else if (saysReady(lower)) {
        status.readiness = CUADriverReadiness::ready;
    } else if (saysRunning(lower)) {
        status.readiness = CUADriverReadiness::daemonRunning;
    } else if (saysStopped(lower)) {
        status.readiness = CUADriverReadiness::daemonStopped;
    } else {
        status.readiness = CUADriverReadiness::error;
    }
    status.version = version(redacted);
    status.daemonState = daemonState(lower);
    status.binaryPath = binaryPath;
    status.lastCheckedAt = now;
    if (status.readiness == CUADriverReadiness::error) status.lastError = redacted;
    return status;
}

}  // namespace sonatra::CUADriverStatusParser
