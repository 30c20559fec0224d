/*
 * Stores the version of an available update in the user defaults and announces each change through
 * the notification center. The short overloads forward to the standard defaults, while the others
 * take the store to use as a parameter.
 */
#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>

#include <platform/UserDefaults.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>

namespace keelbase::MireluneUpdateAvailabilityStore {

std::optional<std::string> availableVersion() { return availableVersion(platform::UserDefaults::standard()); }

std::optional<std::string> availableVersion(const platform::UserDefaults& defaults) {
    auto stored = defaults.string(defaultsKey);
    // An empty stored string counts as no update, so callers never receive an empty version.
    if (!stored || stored->empty()) return std::nullopt;
    return stored;
}

void setAvailableVersion(const std::optional<std::string>& version) { setAvailableVersion(version, platform::UserDefaults::standard()); }

void setAvailableVersion(const std::optional<std::string>& version, platform::UserDefaults& defaults) {
    if (!version || version->empty())
        defaults.remove(defaultsKey);
    else
        defaults.setString(defaultsKey, *version);

    // Posted after the store is written, so an observer that reads the version back finds the new
    // state. It is posted even when the value is unchanged.
    auto& center = base::NotificationCenter::defaultCenter();
    if (version) {
        base::Json userInfo = base::Json::object();
        userInfo[versionUserInfoKey] = *version;
        center.post(UpdateNotificationName::mireluneUpdateAvailabilityDidChange, userInfo);
    } else {
        center.post(UpdateNotificationName::mireluneUpdateAvailabilityDidChange);
    }
}

}  // namespace keelbase::MireluneUpdateAvailabilityStore
