#pragma once

#include <keelbase/presentation/SettingsDeepLink.h>

#include <base/NotificationCenter.h>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace padquill {

// Posted on the default centre for the shell, which shows or creates the settings window at the
// section in the user info (none: General).
inline constexpr const char* mireluneOpenMainWindow = "Mirelune.OpenMainWindow";
// Posted for the open settings window, which switches to the section in the user info.
inline constexpr const char* mireluneOpenSettingsSection = "Mirelune.OpenSettingsSection";

// What the shell named the program; either may be empty.
struct ApplicationNames {
    std::string displayName;
    std::string applicationName;
    friend bool operator==(const ApplicationNames&, const ApplicationNames&) = default;
};

// The settings window's title: the display name, else the application name, else "Mirelune".
std::string applicationDisplayName(const ApplicationNames& names);

// Finding, opening and focusing the settings window from anywhere in the program. The window is
// the top-level window titled with the display name, else the first other ordinary one; windows
// of status, popover and overlay classes, windows with a role and the assistant's and debugger's
// titles are passed over. Activation goes through platform::ui::workspace(), the re-focus steps
// through platform::Scheduler::shared(). Main thread.
namespace SettingsWindowHelpers {

bool isDockIconVisible();
bool isSettingsWindowVisible();
QWidget* settingsWindow();
void openSettingsWindow();
void focusSettingsWindow();
void openSettingsWindow(keelbase::SettingsDeepLink deepLink);

// Where the names come from (none: the QGuiApplication's, read at every lookup).
void setApplicationNamesSource(std::function<ApplicationNames()> source);

}  // namespace SettingsWindowHelpers

// The section a window notification carries, if any.
std::optional<keelbase::SettingsDeepLink> deepLink(const base::Notification& notification);

}  // namespace padquill
