#pragma once

#include <base/RawValues.h>

namespace keelbase {

// The settings section to show first.
enum class SettingsDeepLink { general, siriRemote, tappelin };

// A notification asking for a section carries the link's raw value under this user-info key.
inline constexpr const char* settingsDeepLinkUserInfoKey = "SettingsDeepLink";

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::SettingsDeepLink> {
    using enum keelbase::SettingsDeepLink;
    static constexpr base::RawCase<keelbase::SettingsDeepLink> cases[] = {{general, "general"}, {siriRemote, "siriRemote"}, {tappelin, "tappelin"}};
};
