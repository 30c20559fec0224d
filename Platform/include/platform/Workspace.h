#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
    // Shows the files selected in the desktop's file manager. Without one that answers, the
    // folder of the first file opens instead. Nothing is reported back.
    virtual void reveal(const std::vector<std::filesystem::path>& paths) = 0;
    // Brings the program to the front, taking the focus from other applications.
    virtual void activateIgnoringOtherApps() = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
};

}  // namespace platform
