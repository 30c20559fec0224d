#pragma once

#include <platform/FreedesktopWorkspace.h>

#include <memory>

namespace platform::ui {

class LogindSleepWatcher;

// The desktop through Qt: addresses open with the desktop's handlers (a missing file opens
// nothing); files are revealed by the session bus's org.freedesktop.FileManager1 (ShowItems), else
// their folder opens; activation raises and activates the program's active window, else its first
// shown window; the accessory policy puts _NET_WM_STATE_SKIP_TASKBAR on the program's shown
// top-level windows (under X11). The other applications and the session's requests are the Linux
// desktop's; this program's id is the one the
// desktop's rule gives its first shown window. Main thread.
class QtWorkspace final : public FreedesktopWorkspace {
public:
    QtWorkspace();
    ~QtWorkspace() override;
    bool open(const std::string& url) override;
    void reveal(const std::vector<std::filesystem::path>& paths) override;
    void activateIgnoringOtherApps() override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override;
    // Becoming active is Qt's application state; waking is logind's PrepareForSleep(false).
    void addApplicationDidBecomeActiveObserver(std::function<void()> observer) override;
    void addDidWakeObserver(std::function<void()> observer) override;
    std::optional<std::string> ownBundleIdentifier() const override;

private:
    ActivationPolicy policy_ = ActivationPolicy::regular;
    std::unique_ptr<LogindSleepWatcher> sleepWatcher_;
};

// The program's workspace: a QtWorkspace unless a test installed another.
Workspace& workspace();
// Installs `workspace` (null: the QtWorkspace again); the caller keeps it alive.
void setWorkspace(Workspace* workspace);

}  // namespace platform::ui
