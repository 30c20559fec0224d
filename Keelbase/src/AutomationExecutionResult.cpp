/*
 * Converts a terminal window reference to and from JSON and hashes it. The same three members
 * appear in each of the functions, so a new one has to be added to all of them.
 */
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
    // The title may be missing and then stays absent, while pid and bundleIdentifier are read as
    // required keys.
    w.title = base::decodeOptionalKey<std::string>(json, "title");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AutomationExecutionResult::TerminalWindowRef>::operator()(
    const keelbase::AutomationExecutionResult::TerminalWindowRef& w) const noexcept {
    return (base::HashFeed() << w.pid << w.bundleIdentifier << w.title).value();
}
