#pragma once

#include <platform/Workspace.h>

#include <base/NotificationCenter.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// Records what the program asks of the desktop; addresses open as `opens` says. The frontmost
// and running applications are what the test sets; activate() posts the did-activate
// notification as the desktop would.
class ScriptedWorkspace final : public Workspace {
public:
    bool opens = true;
    bool launches = true;
    ActivationPolicy policy = ActivationPolicy::regular;
    std::optional<RunningApplication> frontmost;
    std::vector<RunningApplication> running;

    bool open(const std::string& url) override {
        openedURLs.push_back(url);
        return opens;
    }
    void reveal(const std::vector<std::filesystem::path>& paths) override { revealedPaths.push_back(paths); }
    void activateIgnoringOtherApps() override { ++activationCount; }
    ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy newPolicy) override { policy = newPolicy; }

    std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
    std::vector<RunningApplication> runningApplications() const override { return running; }
    base::NotificationCenter& notificationCenter() override { return center_; }
    bool launchApplication(const std::string& name) override {
        launchedNames.push_back(name);
        return launches;
    }
    void lockSession() override { ++lockCount; }
    void suspend() override { ++suspendCount; }
    void toggleShowingDesktop() override { ++showDesktopCount; }

    // Makes `application` frontmost and posts the notification; none posts one without it.
    void activate(const std::optional<RunningApplication>& application) {
        if (application) frontmost = application;
        postDidActivate(center_, application);
    }

    std::vector<std::string> openedURLs;
    std::vector<std::string> launchedNames;
    std::vector<std::vector<std::filesystem::path>> revealedPaths;
    int activationCount = 0;
    int lockCount = 0;
    int suspendCount = 0;
    int showDesktopCount = 0;

private:
    base::NotificationCenter center_;
};

}  // namespace platform::testing
