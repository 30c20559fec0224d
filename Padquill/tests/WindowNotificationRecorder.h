/*
 * Subscribes to the default notification center for as long as it lives and appends each matching
 * notification to a public list in arrival order, so construct it before the action under test.
 */
#pragma once

#include <padquill/SettingsWindowHelpers.h>

#include <base/NotificationCenter.h>

#include <optional>
#include <string>
#include <vector>

namespace padquill::testing {

// Records the two window notifications as they are posted, with the section each carries.
class WindowNotificationRecorder {
public:
    struct Posted {
        std::string name;
        std::optional<keelbase::SettingsDeepLink> deepLink;
        // Tells a notification posted without user info from one whose user info yields no deep
        // link.
        bool hasUserInfo = false;
        friend bool operator==(const Posted&, const Posted&) = default;
    };

    WindowNotificationRecorder() {
        auto& center = base::NotificationCenter::defaultCenter();
        for (const char* name : {mireluneOpenMainWindow, mireluneOpenSettingsSection})
            registrations_.emplace_back(center, center.addObserver(name, [this](const base::Notification& notification) {
                posted.push_back({notification.name, deepLink(notification), notification.userInfo != nullptr});
            }));
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : posted) all.push_back(entry.name);
        return all;
    }

    std::vector<Posted> posted;

private:
    // Declared after posted, so it is destroyed first, while the list its callbacks append to
    // still exists.
    std::vector<base::ObserverRegistration> registrations_;
};

}  // namespace padquill::testing
