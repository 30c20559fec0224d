#include <keelbase/automation/AutomationDependencyStatus.h>

#include <base/JsonCoding.h>

namespace keelbase {

AutomationDependencyStatus AutomationDependencyStatus::unknown() {
    static const AutomationDependencyStatus status{};
    return status;
}

}  // namespace keelbase
