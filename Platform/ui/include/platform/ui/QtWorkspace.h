#pragma once

#include <platform/Workspace.h>

namespace platform::ui {

// The desktop through Qt: addresses open with the desktop's handlers; activation raises and
// activates the program's active window, else its first shown window; the accessory policy puts
// _NET_WM_STATE_SKIP_TASKBAR on the program's shown top-level windows (under X11). Applications
// are the X clients by _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST, each with the _NET_WM_PID of its
// window and its WM_CLASS class as id. Main thread.
class QtWorkspace final : public Workspace {
public:
    bool open(const std::string& url) override;
    void activateIgnoringOtherApps() override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override;
    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    bool activate(std::int32_t pid) override;
    std::optional<std::string> ownApplicationID() const override;

private:
    ActivationPolicy policy_ = ActivationPolicy::regular;
};

// The program's workspace: a QtWorkspace unless a test installed another.
Workspace& workspace();
// Installs `workspace` (null: the QtWorkspace again); the caller keeps it alive.
void setWorkspace(Workspace* workspace);

}  // namespace platform::ui
