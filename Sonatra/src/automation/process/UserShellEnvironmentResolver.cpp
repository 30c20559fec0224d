#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <sonatra/automation/process/SynchronousProcess.h>

#include <platform/ExecutableFile.h>

#include <base/Text.h>
#include <base/Utf8.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace sonatra {

namespace {

constexpr int shellTimeoutSeconds = 5;

std::string userDatabaseShell() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_shell) return {};
    return found->pw_shell;
}

std::string shellPath(const UserShellEnvironmentResolver::Environment& application) {
    const auto variable = application.find("SHELL");
    std::string shell = variable != application.end() ? base::trimmed(variable->second) : std::string();
    return shell.empty() ? userDatabaseShell() : shell;
}

UserShellEnvironmentResolver::Environment resolve(const UserShellEnvironmentResolver::Environment& application) {
    const std::string shell = shellPath(application);
    if (shell.empty() || !platform::isExecutableFile(shell)) return {};
    for (const char* mode : {"-lc", "-c"}) {
        const auto output = runSynchronousProcess(shell, {mode, "/usr/bin/env -0"}, application, shellTimeoutSeconds);
        if (output.exitCode == 0) return UserShellEnvironmentResolver::parseEnvironment(output.stdout);
    }
    return {};
}

}  // namespace

UserShellEnvironmentResolver::Environment UserShellEnvironmentResolver::environment() {
    return environment(applicationEnvironment());
}

UserShellEnvironmentResolver::Environment UserShellEnvironmentResolver::environment(const Environment& application) {
    {
        std::scoped_lock guard(lock_);
        if (cachedEnvironment_) return *cachedEnvironment_;
    }
    auto resolved = resolve(application);
    std::scoped_lock guard(lock_);
    cachedEnvironment_ = resolved;
    return resolved;
}

UserShellEnvironmentResolver::Environment UserShellEnvironmentResolver::parseEnvironment(const base::Bytes& bytes) {
    UserShellEnvironmentResolver::Environment environment;
    const auto text = base::utf8Text(bytes);
    if (!text) return environment;
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = std::min(text->find('\0', start), text->size());
        const std::string_view piece(text->data() + start, end - start);
        if (const auto equals = piece.find('='); equals != std::string_view::npos) {
            environment[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
        }
        start = end + 1;
    }
    return environment;
}

void UserShellEnvironmentResolver::reset() {
    std::scoped_lock guard(lock_);
    cachedEnvironment_.reset();
}

UserShellEnvironmentResolver& shellEnvironmentResolver() {
    static UserShellEnvironmentResolver resolver;
    return resolver;
}

std::map<std::string, std::string> applicationEnvironment() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (const auto equals = text.find('='); equals != std::string_view::npos) {
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return environment;
}

}  // namespace sonatra
