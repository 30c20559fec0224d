// The login shell's `env -0` output is whatever the user's profile makes of it: any bytes parse
// without crashing, and every variable read is one whole NAME=VALUE piece.
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto environment = sonatra::UserShellEnvironmentResolver::parseEnvironment(base::Bytes(data, data + size));
    for (const auto& [name, value] : environment) {
        if (name.find('=') != std::string::npos || name.find('\0') != std::string::npos) std::abort();
        if (value.find('\0') != std::string::npos) std::abort();
    }
    return 0;
}
