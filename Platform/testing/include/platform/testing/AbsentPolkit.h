#pragma once

#include <platform/testing/Testing.h>

#include <optional>

namespace platform::testing {

// The real pkexec where no polkit service runs, for the tests that run as root (as CI runs
// them): a "pkexec" first on PATH for the scope runs /usr/bin/pkexec in a mount namespace whose
// /run/dbus, the one place pkexec looks for the system bus, is empty (no system bus at all) or
// holds a private system bus on which no polkit daemon is and none can be started. Exit status
// 125: the namespace or the bus could not be made.
class AbsentPolkit {
public:
    enum class SystemBus { none, withoutPolkit };
    explicit AbsentPolkit(SystemBus bus);

private:
    TemporaryDirectory folder_;
    std::optional<ScopedEnvironment> path_;
};

}  // namespace platform::testing
