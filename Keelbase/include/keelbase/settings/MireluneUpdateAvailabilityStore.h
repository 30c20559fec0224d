#pragma once

#include <optional>
#include <string>

namespace platform {
class UserDefaults;
}

namespace keelbase {

// Names of the in-process notifications about software updates (default centre, no sender).
namespace UpdateNotificationName {
inline constexpr const char* mireluneCheckForUpdates = "Mirelune.CheckForUpdates";
inline constexpr const char* mireluneInstallAvailableUpdate = "Mirelune.InstallAvailableUpdate";
inline constexpr const char* mireluneUpdateAvailabilityDidChange = "Mirelune.UpdateAvailabilityDidChange";
}  // namespace UpdateNotificationName

// The version of an update the updater found, kept in the user defaults.
namespace MireluneUpdateAvailabilityStore {

inline constexpr const char* defaultsKey = "Mirelune_AvailableUpdateVersion";
inline constexpr const char* versionUserInfoKey = "version";

// The stored version; none when nothing or an empty text is stored.
std::optional<std::string> availableVersion();
std::optional<std::string> availableVersion(const platform::UserDefaults& defaults);

// Stores the version (an absent or empty one removes it), then posts the change notification on
// the calling thread; its user info holds "version" whenever a text was passed, even an empty one.
void setAvailableVersion(const std::optional<std::string>& version);
void setAvailableVersion(const std::optional<std::string>& version, platform::UserDefaults& defaults);

}  // namespace MireluneUpdateAvailabilityStore

}  // namespace keelbase
