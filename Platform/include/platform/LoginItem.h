#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// Whether the program starts with the user's session.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

// The program's entry among the programs the session starts at login. Main thread.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // `register` is a keyword, hence the longer names. Both throw base::Error with the system's
    // reason when the entry cannot be written or removed (or there is no program to start);
    // unregistering a missing entry succeeds.
    virtual void registerItem() const = 0;
    virtual void unregisterItem() const = 0;
    virtual LoginItemStatus status() const = 0;

    // The running program's entry: the XDG autostart backend over this executable's absolute
    // path, unless a test installed another.
    static const LoginItem& mainApp();
    static void setMainApp(std::shared_ptr<const LoginItem> item);  // null: back to the default

    // The XDG autostart entry that starts `programPath`, written at autostartEntryPath().
    static std::shared_ptr<const LoginItem> xdgAutostart(std::filesystem::path programPath);
    // $XDG_CONFIG_HOME/autostart/mirelune.desktop, read afresh at every call.
    static std::filesystem::path autostartEntryPath();
};

// The program that a process's /proc/<pid>/exe link names: the link's target, or, once an upgrade
// has replaced the running file (the kernel then appends " (deleted)"), the file installed at
// that path now; empty when no program is there any more.
std::filesystem::path installedProgramPath(const std::filesystem::path& executableLink);

// `path` as one argument of a desktop entry's Exec value: double-quoted with `"`, `` ` ``, `$`
// and `\` escaped, `%` doubled, then escaped again as a string value is.
std::string desktopEntryExecArgument(const std::string& path);

}  // namespace platform
