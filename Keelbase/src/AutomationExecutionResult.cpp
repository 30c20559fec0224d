#include <keelbase/AutomationExecutionResult.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AutomationExecutionResult::TerminalWindowRef& w) {
    json = base::Json::object();
    base::encodeKey(json, "pid", w.pid);
    base::encodeKey(json, "bundleIdentifier", w.bundleIdentifier);
    base::encodeKey(json, "title", w.title);
}

void from_json(const base::Json& json, AutomationExecutionResult::TerminalWindowRef& w) {
    w.pid = base::decodeKey<std::int32_t>(json, "pid");
    w.bundleIdentifier = base::decodeKey<std::string>(json, "bundleIdentifier");
    w.title = base::decodeOptionalKey<std::string>(json, "title");
}

void to_json(base::Json& json, const AutomationExecutionResult& r) {
    json = base::Json::object();
    base::encodeKey(json, "executionID", r.executionID);
    base::encodeKey(json, "method", r.method);
    base::encodeKey(json, "exitCode", r.exitCode);
    base::encodeKey(json, "stdout", r.stdout);
    base::encodeKey(json, "stderr", r.stderr);
    base::encodeKey(json, "durationMilliseconds", r.durationMilliseconds);
    base::encodeKey(json, "title", r.title);
    base::encodeKey(json, "terminalWindow", r.terminalWindow);
}

void from_json(const base::Json& json, AutomationExecutionResult& r) {
    r.executionID = base::decodeKey<base::UUID>(json, "executionID");
    r.method = base::decodeKey<AIAutomationMethod>(json, "method");
    r.exitCode = base::decodeKey<std::int32_t>(json, "exitCode");
    r.stdout = base::decodeKey<std::string>(json, "stdout");
    r.stderr = base::decodeKey<std::string>(json, "stderr");
    r.durationMilliseconds = base::decodeOptionalKey<std::int64_t>(json, "durationMilliseconds");
    r.title = base::decodeOptionalKey<std::string>(json, "title");
    r.terminalWindow = base::decodeOptionalKey<AutomationExecutionResult::TerminalWindowRef>(json, "terminalWindow");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AutomationExecutionResult::TerminalWindowRef>::operator()(
    const keelbase::AutomationExecutionResult::TerminalWindowRef& w) const noexcept {
    return (base::HashFeed() << w.pid << w.bundleIdentifier << w.title).value();
}

std::size_t std::hash<keelbase::AutomationExecutionResult>::operator()(const keelbase::AutomationExecutionResult& r) const noexcept {
    base::HashFeed h;
    h << r.executionID << r.method << r.exitCode << r.stdout << r.stderr << r.durationMilliseconds << r.title << r.terminalWindow;
    return h.value();
}
