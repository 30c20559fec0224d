#pragma once

#include <platform/Workspace.h>

#include <string>
#include <vector>

namespace platform::testing {

// Records what the program asks of the desktop; addresses open as `opens` says. Applications
// come from a scripted table: `applications` in the desktop's order, the frontmost one by pid,
// and activations that bring an application to the front when `activationsTakeEffect` holds.
class ScriptedWorkspace final : public Workspace {
public:
    bool opens = true;
    ActivationPolicy policy = ActivationPolicy::regular;

    bool open(const std::string& url) override {
        openedURLs.push_back(url);
        return opens;
    }
    void activateIgnoringOtherApps() override { ++activationCount; }
    ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy newPolicy) override { policy = newPolicy; }

    std::optional<RunningApplication> frontmostApplication() override {
        if (!frontmostPID) return std::nullopt;
        return runningApplication(*frontmostPID);
    }
    std::vector<RunningApplication> runningApplications() override { return applications; }
    std::optional<RunningApplication> runningApplication(std::int32_t pid) override {
        for (const auto& application : applications)
            if (application.pid == pid) return application;
        return std::nullopt;
    }
    bool activate(std::int32_t pid) override {
        activatedPIDs.push_back(pid);
        if (!acceptsActivation) return false;
        if (activationsTakeEffect) frontmostPID = pid;
        return true;
    }
    std::int32_t ownProcessIdentifier() const override { return ownPID; }
    std::optional<std::string> ownApplicationID() const override { return ownID; }

    std::vector<std::string> openedURLs;
    int activationCount = 0;

    std::vector<RunningApplication> applications;
    std::optional<std::int32_t> frontmostPID;
    std::int32_t ownPID = 1000;
    std::optional<std::string> ownID = "mirelune";
    bool acceptsActivation = true;
    bool activationsTakeEffect = true;
    std::vector<std::int32_t> activatedPIDs;
};

}  // namespace platform::testing
