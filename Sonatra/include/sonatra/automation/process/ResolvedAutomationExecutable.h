#pragma once

#include <keelbase/automation/CUAPermissionState.h>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// Where an automation tool was found and the environment to run it with.
struct ResolvedAutomationExecutable {
    std::string path;
    std::map<std::string, std::string> environment;

    friend bool operator==(const ResolvedAutomationExecutable&, const ResolvedAutomationExecutable&) = default;
};

// The first executable of the candidates and the PATH of the process's environment overlaid
// with the login shell's, else what "/usr/bin/which" finds there. The environment is that
// overlay with a PATH that reaches the tool's folder and the usual tool folders. Blocks on the
// first call while the login shell runs; nothing is cached.
std::optional<ResolvedAutomationExecutable> resolveExecutable(const std::string& name, const std::vector<std::string>& candidates);
// resolveExecutable of each name in turn, on a pool thread; the caller resumes on its own thread.
QCoro::Task<std::optional<ResolvedAutomationExecutable>> resolveExecutableInBackground(std::vector<std::string> names,
                                                                                    std::vector<std::string> candidates);

// The version a tool's output names ("version: 2.0.1", "V 1.2-beta"), if any.
std::optional<std::string> version(std::string_view text);
// The state of a permission in a lower-cased tool output: unknown unless the name occurs; then
// missing when anything is missing, denied or not granted, else granted when anything is
// granted, ok or ready.
keelbase::CUAPermissionState permissionState(std::string_view name, std::string_view loweredText);

}  // namespace sonatra
