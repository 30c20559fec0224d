#pragma once

#include <platform/testing/Testing.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sonatra::testing {

// A temporary HOME whose login shell (SHELL) is a fake that reports PATH=/usr/bin:/bin plus
// `shellPathFolder` when given, with fake tools in its ~/.local/bin that log their arguments,
// and a fake browser on this process's PATH that logs each start. The process's cached
// login-shell environment is forgotten, so each home's shell is asked afresh.
// The browser is started only while no process of this user runs a program of its name, so
// while a home lives it holds a lock that test processes share: no other test's fake browser
// runs meanwhile.
class AutomationToolHome {
public:
    explicit AutomationToolHome(const std::string& shellPathFolder = "");
    ~AutomationToolHome();

    const std::filesystem::path& path() const { return home_.path(); }
    std::filesystem::path localBin() const { return home_.path() / ".local/bin"; }
    // A tool script in ~/.local/bin (or `folder`) that first logs "$*" to <home>/<name>.log.
    std::filesystem::path writeTool(const std::string& name, const std::string& body, const std::filesystem::path& folder = {}) const;
    // The logged argument lines of a tool ("google-chrome" for the browser's starts).
    std::vector<std::string> log(const std::string& name) const;
    std::filesystem::path browserPath() const { return home_.path() / "browser-bin/google-chrome"; }
    // Whether every start of the fake browser so far is in its log: each logs first, then ends
    // at once unless it was started with --stay, so none else runs any more.
    bool browserStartsAreLogged() const;

private:
    std::shared_ptr<void> browserLock_;
    platform::testing::ScopedHome home_;
    platform::testing::ScopedEnvironment shell_;
    platform::testing::ScopedEnvironment path_;
};

}  // namespace sonatra::testing
