#pragma once

#include <platform/Geometry.h>
#include <platform/TerminalPaste.h>

#include <base/Fields.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace base {
class NotificationCenter;
struct Notification;
}  // namespace base

namespace platform {

// How the program shows among the desktop's applications, by the system's raw values: regular
// has a taskbar entry, accessory lives in the status area only.
enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

// An application with a window on the desktop. Its bundle identifier is the id of the desktop
// entry that describes it (or, without one, its window class).
struct RunningApplication {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::int64_t processIdentifier = 0;  // 0 when the window does not say
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// One window on screen as the window list describes it; any field may be missing. The bounds are
// global coordinates, from the primary display's top-left.
struct OnScreenWindow {
    std::optional<std::int64_t> layer;  // 0 for ordinary application windows
    std::optional<double> alpha;
    std::optional<std::int64_t> ownerProcessIdentifier;
    std::optional<Rect> bounds;
    friend bool operator==(const OnScreenWindow&, const OnScreenWindow&) = default;
};

// The desktop as this program deals with it: opening addresses, coming to the front, how it
// shows among applications, the applications in front and running, and the session's own
// requests (lock, suspend, show the desktop). Main thread.
class Workspace {
public:
    // Posted on notificationCenter() when another application comes to the front; its user info
    // holds the application under applicationKey, or nothing when none is known.
    static constexpr const char* didActivateApplicationNotification = "WorkspaceDidActivateApplication";
    static constexpr const char* applicationKey = "application";

    virtual ~Workspace() = default;

    // Hands the address to the desktop's handler; false when none took it.
    virtual bool open(const std::string& url) = 0;
    // Shows the files selected in the desktop's file manager. Without one that answers, the
    // folder of the first file opens instead. Nothing is reported back.
    virtual void reveal(const std::vector<std::filesystem::path>& paths) = 0;
    // Brings the program to the front, taking the focus from other applications.
    virtual void activateIgnoringOtherApps() = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;

    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual base::NotificationCenter& notificationCenter() = 0;
    // Starts the first installed application of that name; false when none has it or it could
    // not be started.
    virtual bool launchApplication(const std::string& name) = 0;
    // Requests of the session whose answers nobody waits for.
    virtual void lockSession() = 0;
    virtual void suspend() = 0;
    virtual void toggleShowingDesktop() = 0;

    // The application a did-activate notification carries.
    static std::optional<RunningApplication> application(const base::Notification& notification);
    // Posts the did-activate notification for `application`.
    static void postDidActivate(base::NotificationCenter& center, const std::optional<RunningApplication>& application);

    // Each observer runs on the main thread for every such event until the process ends: when
    // this program becomes the active application, and when the computer wakes from sleep.
    virtual void addApplicationDidBecomeActiveObserver(std::function<void()> observer) = 0;
    virtual void addDidWakeObserver(std::function<void()> observer) = 0;
    // The application of process `pid`, named as among the running applications; none when no
    // process of this user has that pid.
    virtual std::optional<RunningApplication> runningApplication(std::int64_t pid) const;
    // Whether the process has ended; a zombie has.
    virtual bool isTerminated(const RunningApplication& application) const;
    // How the application pastes when it is a terminal emulator, which must never get Control-C;
    // none for any other application.
    virtual std::optional<TerminalPaste> terminalPaste(const RunningApplication&) const { return std::nullopt; }
    bool isTerminalEmulator(const RunningApplication& application) const { return terminalPaste(application).has_value(); }
    // Asks the desktop to bring the main window of the process to the front; whether a window
    // was found and the request went out.
    virtual bool activateApplication(std::int64_t) { return false; }
    virtual std::int64_t ownProcessIdentifier() const;
    // The windows on screen, front to back, desktop elements left out; none when no window
    // manager keeps a list.
    virtual std::optional<std::vector<OnScreenWindow>> onScreenWindows() const = 0;
    // The id the desktop gives this program's own windows; none while nothing names them.
    virtual std::optional<std::string> ownBundleIdentifier() const { return std::nullopt; }

    // The local picture file the desktop shows behind the windows of the display with that frame
    // (global coordinates); none when the desktop names none or no existing local file.
    virtual std::optional<std::filesystem::path> desktopImagePath(const Rect& screen) const = 0;

    // The installed application that publishes this bundle identifier; none when the desktop
    // knows of none.
    virtual std::optional<std::filesystem::path> applicationPath(const std::string&) const { return std::nullopt; }
};

}  // namespace platform

template <>
struct base::Fields<platform::RunningApplication> {
    using R = platform::RunningApplication;
    static constexpr std::tuple list{Field{"bundleIdentifier", &R::bundleIdentifier},
                                     Field{"localizedName", &R::localizedName},
                                     Field{"processIdentifier", &R::processIdentifier}};
};
