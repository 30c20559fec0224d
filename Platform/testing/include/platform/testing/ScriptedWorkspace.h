#pragma once

#include <platform/Workspace.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

// Records what the program asks of the desktop; addresses open as `opens` says.
class ScriptedWorkspace final : public Workspace {
public:
    bool opens = true;
    ActivationPolicy policy = ActivationPolicy::regular;

    bool open(const std::string& url) override {
        openedURLs.push_back(url);
        return opens;
    }
    void reveal(const std::vector<std::filesystem::path>& paths) override { revealedPaths.push_back(paths); }
    void activateIgnoringOtherApps() override { ++activationCount; }
    ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy newPolicy) override { policy = newPolicy; }

    std::vector<std::string> openedURLs;
    std::vector<std::vector<std::filesystem::path>> revealedPaths;
    int activationCount = 0;
};

}  // namespace platform::testing
