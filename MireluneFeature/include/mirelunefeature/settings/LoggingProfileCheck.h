#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::bridge {

// How a short-lived child ended: not started, ended with a status and its combined output, or
// killed at its time-out.
struct ChildOutcome {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output;  // standard output and standard error, in arrival order
    friend bool operator==(const ChildOutcome&, const ChildOutcome&) = default;
};

// Runs `path` with `arguments` without blocking the calling (main) thread: the child's waiter
// collects the output, and the outcome resumes the caller on its thread. A child still running
// at `timeout` is killed.
QCoro::Task<ChildOutcome> runChild(std::string path, std::vector<std::string> arguments, std::chrono::milliseconds timeout);

// Where the Bluetooth logging profile shows that it is installed.
struct LoggingProfileProbe {
    std::filesystem::path managedPreferencesRoot;
    std::string loginName;
    std::filesystem::path helperPath;  // asked with "check-profile" when it exists
    std::optional<std::filesystem::path> profilesToolPath;  // asked otherwise, on a platform that has the tool
};

// The profile's managed-preferences file, for everyone or for the login name.
std::vector<std::filesystem::path> loggingProfileFiles(const LoggingProfileProbe& probe);
// The program that answers when no file does, and its arguments: the helper, else the profiles
// tool; none when neither is there, so that no child is started for a program that is missing.
std::optional<std::pair<std::string, std::vector<std::string>>> loggingProfileQuery(const LoggingProfileProbe& probe);
// Installed needs a clean exit and UTF-8 output naming the profile's family.
bool reportsLoggingProfile(const ChildOutcome& outcome);

// The whole check: the files, then the query with a 5 s time-out; not installed without either.
QCoro::Task<bool> checkLoggingProfile(LoggingProfileProbe probe);

}  // namespace mirelunefeature::bridge
