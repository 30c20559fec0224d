#pragma once

#include <platform/Workspace.h>

#include <base/NotificationCenter.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::testing {

// Records what the program asks of the desktop; addresses open as `opens` says. The frontmost
// and running applications are what the test sets; activate() posts the did-activate
// notification as the desktop would. An application by pid is looked up among the running ones;
// the test says which have terminated, which are terminals, and whether activations are
// accepted and bring the application to the front.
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
    void addApplicationDidBecomeActiveObserver(std::function<void()> observer) override {
        activeObservers.push_back(std::move(observer));
    }
    void addDidWakeObserver(std::function<void()> observer) override { wakeObservers.push_back(std::move(observer)); }

    // The program becomes active; the computer wakes.
    void becomeActive() {
        for (const auto& observer : activeObservers) observer();
    }
    void wake() {
        for (const auto& observer : wakeObservers) observer();
    }

    // The window list, as the test scripts it; none, as without a window manager, unless set.
    std::optional<std::vector<OnScreenWindow>> windows;
    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override { return windows; }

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

    std::optional<RunningApplication> runningApplication(std::int64_t pid) const override {
        for (const auto& application : running)
            if (application.processIdentifier == pid) return application;
        if (frontmost && frontmost->processIdentifier == pid) return frontmost;
        return std::nullopt;
    }
    bool isTerminated(const RunningApplication& application) const override {
        return terminatedPIDs.contains(application.processIdentifier);
    }
    std::optional<TerminalPaste> terminalPaste(const RunningApplication& application) const override {
        if (!application.bundleIdentifier) return std::nullopt;
        const auto found = terminalIDs.find(*application.bundleIdentifier);
        return found != terminalIDs.end() ? std::optional(found->second) : std::nullopt;
    }
    bool activateApplication(std::int64_t pid) override {
        activatedPIDs.push_back(pid);
        if (!acceptsActivation) return false;
        if (activationsTakeEffect)
            if (auto application = runningApplication(pid)) frontmost = application;
        return true;
    }
    std::int64_t ownProcessIdentifier() const override { return ownPID; }
    std::optional<std::string> ownBundleIdentifier() const override { return ownID; }

    // Answers `desktopImage` and records the display asked about.
    std::optional<std::filesystem::path> desktopImagePath(const Rect& screen) const override {
        desktopImageScreens.push_back(screen);
        return desktopImage;
    }
    std::optional<std::filesystem::path> desktopImage;
    mutable std::vector<Rect> desktopImageScreens;

    // Answers from `applicationPaths`, by bundle identifier.
    std::optional<std::filesystem::path> applicationPath(const std::string& bundleIdentifier) const override {
        const auto found = applicationPaths.find(bundleIdentifier);
        return found != applicationPaths.end() ? std::optional(found->second) : std::nullopt;
    }
    std::map<std::string, std::filesystem::path> applicationPaths;

    // Makes `application` frontmost and posts the notification; none posts one without it.
    void activate(const std::optional<RunningApplication>& application) {
        if (application) frontmost = application;
        postDidActivate(center_, application);
    }

    std::vector<std::string> openedURLs;
    std::vector<std::string> launchedNames;
    std::vector<std::vector<std::filesystem::path>> revealedPaths;
    int activationCount = 0;
    std::vector<std::function<void()>> activeObservers;
    std::vector<std::function<void()>> wakeObservers;
    int lockCount = 0;
    int suspendCount = 0;
    int showDesktopCount = 0;

    std::set<std::int64_t> terminatedPIDs;
    std::map<std::string, TerminalPaste> terminalIDs;  // by bundle identifier
    bool acceptsActivation = true;
    bool activationsTakeEffect = true;
    std::vector<std::int64_t> activatedPIDs;
    std::int64_t ownPID = 1000;
    std::optional<std::string> ownID = "mirelune";

private:
    base::NotificationCenter center_;
};

}  // namespace platform::testing
