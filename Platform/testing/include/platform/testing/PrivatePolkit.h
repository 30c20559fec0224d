#pragma once

#include <platform/testing/Testing.h>

#include <optional>

#include <sys/types.h>

namespace platform::testing {

// The real pkexec with a polkit daemon of the test's own, for the tests that run as root (as CI
// runs them): a "pkexec" first on PATH for the scope runs /usr/bin/pkexec in a mount namespace
// whose /run/dbus, the one place pkexec looks for the system bus, holds a private bus with
// polkitd, which grants root every action without a prompt. Each run starts its own daemons and
// stops them; nothing outside the namespace sees them. Exit status 125: the daemons did not start.
// With an `asker`, pkexec is run as that user (its primary group, no others), whom a rule of the
// private daemon grants every action.
class PrivatePolkit {
public:
    explicit PrivatePolkit(std::optional<uid_t> asker = std::nullopt);

private:
    TemporaryDirectory folder_;
    std::optional<ScopedEnvironment> path_;
};

}  // namespace platform::testing
