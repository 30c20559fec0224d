#pragma once

#include <string>

namespace platform {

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
};

}  // namespace platform
