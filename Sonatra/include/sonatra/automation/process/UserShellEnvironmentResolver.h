#pragma once

#include <base/Base64.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sonatra {

// The environment that the user's login shell sets up, asked for once and cached.
class UserShellEnvironmentResolver {
public:
    using Environment = std::map<std::string, std::string>;

    // Blocks on the first call while the shell runs (two attempts of at most 5 s plus 1 s of
    // grace each), so callers run it off the main thread. Empty when no shell gave one.
    Environment environment();
    // The same, with the shell started in `application` (the process's environment as the caller
    // read it), so a pool thread never reads the process's environment while another thread may
    // change it.
    Environment environment(const Environment& application);
    // Forgets the cached environment, so the next call asks the shell again: for tests, which
    // give each case a login shell of its own.
    void reset();

    // What `env -0` printed: NUL-separated NAME=VALUE pieces; only the first "=" splits, a later
    // name replaces an earlier; empty when the bytes are not UTF-8.
    static Environment parseEnvironment(const base::Bytes& bytes);

private:
    std::mutex lock_;
    std::optional<Environment> cachedEnvironment_;
};

// The process's resolver.
UserShellEnvironmentResolver& shellEnvironmentResolver();

// The environment of this process.
std::map<std::string, std::string> applicationEnvironment();

}  // namespace sonatra
