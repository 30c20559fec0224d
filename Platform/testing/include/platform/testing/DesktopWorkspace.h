#pragma once

#include <platform/FreedesktopWorkspace.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// The Linux desktop's workspace without the UI kit: the other applications and the session's
// requests are the real backend's; what the program would open or bring to the front itself is
// only recorded, and so are the activation and wake observers, which nothing here calls.
class DesktopWorkspace final : public FreedesktopWorkspace {
public:
    using FreedesktopWorkspace::FreedesktopWorkspace;

    bool open(const std::string& url) override {
        openedURLs.push_back(url);
        return false;
    }
    void reveal(const std::vector<std::filesystem::path>& paths) override { revealedPaths.push_back(paths); }
    void activateIgnoringOtherApps() override {}
    ActivationPolicy activationPolicy() const override { return ActivationPolicy::regular; }
    void setActivationPolicy(ActivationPolicy) override {}
    void addApplicationDidBecomeActiveObserver(std::function<void()> observer) override {
        activeObservers.push_back(std::move(observer));
    }
    void addDidWakeObserver(std::function<void()> observer) override { wakeObservers.push_back(std::move(observer)); }

    std::vector<std::string> openedURLs;
    std::vector<std::vector<std::filesystem::path>> revealedPaths;
    std::vector<std::function<void()>> activeObservers;
    std::vector<std::function<void()>> wakeObservers;
};

}  // namespace platform::testing
