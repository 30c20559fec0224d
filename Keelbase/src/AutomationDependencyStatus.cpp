/*
 * Provides the shared "unknown" status and the JSON conversion of dependency statuses.
 */
#include <keelbase/AutomationDependencyStatus.h>

#include <base/JsonCoding.h>

namespace keelbase {

// Builds the value-initialised status once, on first call, and returns a copy, so callers can
// change theirs freely.
AutomationDependencyStatus AutomationDependencyStatus::unknown() {
    static const AutomationDependencyStatus status{};
    return status;
}

void to_json(base::Json& json, const AutomationDependencyStatus& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AutomationDependencyStatus& value) { base::decodeFields(json, value); }

}  // namespace keelbase
