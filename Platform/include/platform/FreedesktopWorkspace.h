#pragma once

#include <platform/Workspace.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

// The Linux desktop's part of the workspace. Main thread.
// - The frontmost application is the window manager's _NET_ACTIVE_WINDOW on the display of
//   $DISPLAY, watched on a connection of its own; each change posts the did-activate
//   notification. A window names its application by _GTK_APPLICATION_ID or
//   _KDE_NET_WM_DESKTOP_FILE; else the desktop entry whose StartupWMClass is its WM_CLASS class;
//   else the entry whose id is the class or instance, ignoring case; else the class itself. Its
//   name is that entry's localized name, else the class. The running applications are the
//   windows of _NET_CLIENT_LIST, each id once, in list order.
// - A terminal emulator pastes as the terminal that its window's class or instance, else its
//   id, names in platform::knownTerminalPaste's table; an application that table does not know
//   and whose entry lists the category TerminalEmulator pastes with Control-Shift-V.
// - Activation sends _NET_ACTIVE_WINDOW, as a pager does, for the process's topmost client
//   window; without a window manager, the process's topmost window is raised and focused.
// - Launching by name starts, with `gio launch`, detached, the first entry of that name.
// - The windows on screen walk _NET_CLIENT_LIST_STACKING from the top: viewable clients of the
//   current desktop (or of all), not hidden, the desktop window left out. Layer 0 is a normal or
//   dialog window in the usual stack; docks, other types and windows kept above or below have
//   another. The alpha is _NET_WM_WINDOW_OPACITY (1 without it), the owner _NET_WM_PID.
// - Lock and suspend go to logind on the system bus; showing the desktop toggles the window
//   manager's _NET_SHOWING_DESKTOP. None of them waits for an answer; failures are ignored.
// Opening addresses and the program's own activation are left to the derived class.
class FreedesktopWorkspace : public Workspace {
public:
    // `applicationFolders` are listed as platform::DesktopApplications lists them.
    explicit FreedesktopWorkspace(std::vector<std::filesystem::path> applicationFolders);
    FreedesktopWorkspace();
    ~FreedesktopWorkspace() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    std::vector<RunningApplication> runningApplications() const override;
    base::NotificationCenter& notificationCenter() override;
    bool launchApplication(const std::string& name) override;
    void lockSession() override;
    void suspend() override;
    void toggleShowingDesktop() override;
    std::optional<TerminalPaste> terminalPaste(const RunningApplication& application) const override;
    bool activateApplication(std::int64_t pid) override;
    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override;

    // GNOME's background setting, read through GSettings where its schema is installed: the
    // dark picture while the interface prefers dark and one is set, else the picture; only a
    // file:// address of an existing file counts. Other desktops have none. The same on every
    // display.
    std::optional<std::filesystem::path> desktopImagePath(const Rect& screen) const override;
    // The desktop entry "<identifier>.desktop" in the user's applications folder, then in those
    // of $XDG_DATA_DIRS. The first readable one decides: it counts unless Hidden, or with a
    // TryExec that names no executable (absolute or on PATH).
    std::optional<std::filesystem::path> applicationPath(const std::string& bundleIdentifier) const override;

protected:
    // The application of an X window, by the rule above.
    std::optional<RunningApplication> applicationOfWindow(std::uint32_t window) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
