#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/settings/DashboardSettingsView.h>

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using keelbase::SettingsDeepLink;
using mirelunesettings::SettingsSection;
using Strings = std::vector<std::string>;

struct WidgetApplicationFirst {
    WidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

// The shared dashboard of a real start, in a home of its own, with a private bus as both buses
// (no Bluetooth daemon, no keyring) on a private X server.
class SharedSettingsViewIntegrationFixture : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", false};

protected:
    WidgetApplicationFirst application;
    platform::testing::ScopedHome home;
    platform::testing::PrivateSessionBus bus;
    platform::testing::ScopedEnvironment systemBus{"DBUS_SYSTEM_BUS_ADDRESS", bus.address()};
};

bool showsHistory(mirelunesettings::SettingsView& view) {
    for (const auto& group : view.viewModel().sidebarGroups())
        if (std::find(group.sections.begin(), group.sections.end(), SettingsSection::history) != group.sections.end()) return true;
    return false;
}

// The two conveniences build the window's content over the shared dashboard and pass the deep
// link and the screen report through.
MIRELUNE_X_SERVER_TEST_F(SharedSettingsViewIntegrationTest, SharedSettingsViewIntegrationFixture, TheConveniencesStandOnTheSharedDashboard) {
    Strings screens;
    const auto report = [&](const std::string& screen) { screens.push_back(screen); };
    const auto general = mirelunefeature::makeSettingsView(report);
    const auto remote = mirelunefeature::makeSettingsView(SettingsDeepLink::siriRemote, report);
    EXPECT_EQ(general->viewModel().selectedSection(), SettingsSection::general);
    EXPECT_EQ(remote->viewModel().selectedSection(), SettingsSection::siriRemote);
    general->show();
    remote->show();
    EXPECT_EQ(screens, (Strings{"settings_general", "settings_siri_remote"}));

    auto& dashboard = mirelunefeature::MireluneDashboardModel::shared();
    dashboard.set_voiceOperationHistoryEnabled(true);
    EXPECT_TRUE(showsHistory(*general));
    dashboard.set_voiceOperationHistoryEnabled(false);
    EXPECT_FALSE(showsHistory(*general));
    EXPECT_FALSE(showsHistory(*remote));
    EXPECT_EQ(&mirelunefeature::sharedDashboardSettingsModel(), &mirelunefeature::sharedDashboardSettingsModel());
}

}  // namespace
