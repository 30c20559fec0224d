#pragma once

#include <platform/PrivilegedRunner.h>

#include <mutex>
#include <optional>
#include <vector>

namespace platform::testing {

// Records every command and answers with a scripted result, or runs the command itself (with the
// test's own rights) so that a test sees its real effect in a temporary root. Safe from any thread.
class RecordingPrivilegedRunner final : public PrivilegedRunner {
public:
    PrivilegedRunResult run(const std::vector<std::string>& command) const override;

    // The answer of every later run that does not execute; exit 0 and no error output at first.
    void script(PrivilegedRunResult result);
    // Later runs execute the command and answer with its real exit status and error output.
    void executeCommands(bool execute);
    // Later runs throw base::Error with `message`, as a runner that cannot be launched; none clears it.
    void failLaunch(std::optional<std::string> message);

    std::vector<std::vector<std::string>> commands() const;

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::vector<std::string>> commands_;
    PrivilegedRunResult result_;
    bool execute_ = false;
    std::optional<std::string> launchFailure_;
};

// Installs `runner` as the current one for the scope.
class ScopedPrivilegedRunner {
public:
    explicit ScopedPrivilegedRunner(std::shared_ptr<const PrivilegedRunner> runner) { PrivilegedRunner::setCurrent(std::move(runner)); }
    ~ScopedPrivilegedRunner() { PrivilegedRunner::setCurrent(nullptr); }
    ScopedPrivilegedRunner(const ScopedPrivilegedRunner&) = delete;
    ScopedPrivilegedRunner& operator=(const ScopedPrivilegedRunner&) = delete;
};

}  // namespace platform::testing
