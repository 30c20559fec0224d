#pragma once

#include <platform/testing/Testing.h>

#include <optional>

namespace platform::testing {

// The real pkexec with a polkit daemon of the test's own, for the tests that run as root (as CI
// runs them): a "pkexec" first on PATH for the scope runs /usr/bin/pkexec in a mount namespace
// whose /run/dbus, the one place pkexec looks for the system bus, holds a private bus with
// polkitd, which grants root every action without a prompt. Each run starts its own daemons and
// stops them; nothing outside the namespace sees them. Exit status 125: the daemons did not start.
class PrivatePolkit {
public:
    PrivatePolkit();

private:
    TemporaryDirectory folder_;
    std::optional<ScopedEnvironment> path_;
};

}  // namespace platform::testing
