/*
 * Logs each command handed to run and then answers in one of three ways: a thrown launch failure,
 * the scripted result, or the outcome of really running the command. A scripted failure wins over
 * execution, and the command is logged in all three cases.
 */
#include <platform/testing/RecordingPrivilegedRunner.h>

#include "linux/desktop/PrivilegedCommand.h"

#include <base/Error.h>

namespace platform::testing {

PrivilegedRunResult RecordingPrivilegedRunner::run(const std::vector<std::string>& command) const {
    std::unique_lock lock(mutex_);
    commands_.push_back(command);
    if (launchFailure_) throw base::Error("PrivilegedRunner", 1, *launchFailure_);
    if (!execute_) return result_;
    // A real command may take long; unlocked, other threads can still read commands() or script
    // the runner meanwhile.
    lock.unlock();
    return platform::detail::runPrivilegedCommand(command);
}

void RecordingPrivilegedRunner::script(PrivilegedRunResult result) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
}

void RecordingPrivilegedRunner::executeCommands(bool execute) {
    std::lock_guard lock(mutex_);
    execute_ = execute;
}

void RecordingPrivilegedRunner::failLaunch(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    launchFailure_ = std::move(message);
}

std::vector<std::vector<std::string>> RecordingPrivilegedRunner::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

}  // namespace platform::testing
