#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An application of the desktop as a process with windows, at the moment it was asked for.
struct RunningApplication {
    std::int32_t pid = 0;
    // The desktop-file id of its windows; none when nothing names it.
    std::optional<std::string> applicationID;
    std::string localizedName;
    // The process has ended (a zombie counts as ended).
    bool isTerminated = false;
    // A terminal emulator, which pastes with Control-Shift-V.
    bool isTerminalEmulator = false;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// How the program shows among the desktop's applications, by the system's raw values: regular
// has a taskbar entry, accessory lives in the status area only.
enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

// The desktop as this program deals with it: opening addresses, coming to the front, and how
// it shows among applications. Main thread.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Hands the address to the desktop's handler; false when none took it.
    virtual bool open(const std::string& url) = 0;
    // Brings the program to the front, taking the focus from other applications.
    virtual void activateIgnoringOtherApps() = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;

    // The application whose window is active; none when no window is.
    virtual std::optional<RunningApplication> frontmostApplication() { return std::nullopt; }
    // The applications with windows, in the window manager's order, each once.
    virtual std::vector<RunningApplication> runningApplications() { return {}; }
    // The application of process `pid`; none when no such process of this user exists.
    virtual std::optional<RunningApplication> runningApplication(std::int32_t pid);
    // Asks the desktop to bring the main window of `pid` to the front; whether it took the request.
    virtual bool activate(std::int32_t pid);
    virtual std::int32_t ownProcessIdentifier() const;
    // The id the desktop gives this program's own windows.
    virtual std::optional<std::string> ownApplicationID() const { return std::nullopt; }
};

}  // namespace platform
