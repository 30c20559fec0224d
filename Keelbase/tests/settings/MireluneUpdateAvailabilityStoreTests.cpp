/*
 * Checks that setting an available version updates the stored defaults first and then posts
 * exactly one notification, and that the deep link raw values match exactly. The store keeps its
 * value in a defaults file inside a temporary directory, and an observer records what it sees at
 * the moment of each post.
 */
#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <keelbase/presentation/SettingsDeepLink.h>

#include <platform/UserDefaults.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

namespace {

namespace Store = keelbase::MireluneUpdateAvailabilityStore;

TEST(MireluneUpdateAvailabilityStoreIntegrationTest, StoresTheVersionAndTellsObservers) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory folder;
    auto defaults = platform::UserDefaults::atFile(folder / "defaults.json");

    struct Seen {
        std::optional<std::string> storedWhenPosted;
        std::optional<base::Json> userInfo;
    };
    std::vector<Seen> seen;
    auto& center = base::NotificationCenter::defaultCenter();
    // The callback captures seen and defaults by reference, so the registration is declared after
    // them and is destroyed first. Because it dereferences defaults, no version may be set after
    // the reset further down.
    base::ObserverRegistration registration(
        center, center.addObserver(keelbase::UpdateNotificationName::mireluneUpdateAvailabilityDidChange, [&](const base::Notification& n) {
            // Reading the store inside the callback shows that the new value is already in place
            // when observers run.
            seen.push_back({Store::availableVersion(*defaults), n.userInfo ? std::optional(*n.userInfo) : std::nullopt});
        }));

    // The stored value and the notification's content are separate columns because they can
    // differ: in the second row the version is posted as given, yet nothing is stored.
    struct Case {
        std::optional<std::string> version;
        std::optional<std::string> stored;
        std::optional<base::Json> userInfo;
    };
    const Case cases[] = {
        {"2.4.0", "2.4.0", base::Json{{"version", "2.4.0"}}},
        {"", std::nullopt, base::Json{{"version", ""}}},
        {"2.5.0", "2.5.0", base::Json{{"version", "2.5.0"}}},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        seen.clear();
        Store::setAvailableVersion(c.version, *defaults);
        EXPECT_EQ(Store::availableVersion(*defaults), c.stored);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].storedWhenPosted, c.stored);
        EXPECT_EQ(seen[0].userInfo, c.userInfo);
    }
    // Setting no version removes the key itself.
    EXPECT_FALSE(defaults->contains(Store::defaultsKey));

    // This writes around the store's setter, so it tests the check made on reading.
    defaults->setString(Store::defaultsKey, "");
    EXPECT_EQ(Store::availableVersion(*defaults), std::nullopt);

    // The stored value survives a reopen of the file.
    Store::setAvailableVersion("3.0", *defaults);
    defaults->flush();
    defaults.reset();
    EXPECT_EQ(Store::availableVersion(*platform::UserDefaults::atFile(folder / "defaults.json")), "3.0");
}

TEST(SettingsDeepLinkTest, RawValuesAreExact) {
    EXPECT_EQ(base::fromRawValue<keelbase::SettingsDeepLink>("tappelin"), keelbase::SettingsDeepLink::tappelin);
    EXPECT_EQ(base::fromRawValue<keelbase::SettingsDeepLink>("Tappelin"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<keelbase::SettingsDeepLink>("siriremote"), std::nullopt);
    EXPECT_EQ(base::rawValue(keelbase::SettingsDeepLink::siriRemote), "siriRemote");
}

}  // namespace
