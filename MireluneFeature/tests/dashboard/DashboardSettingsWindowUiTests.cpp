// The settings window over the dashboard itself: every voice AI section opens its page on the
// dashboard's model, in the light and the dark appearance, with a screenshot of each.
#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunestorage/StorageKeys.h>
#include <sonatrasettings/SonatraSettingsContainer.h>

#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/ui/FormwellStyle.h>

#include <QCoreApplication>

#include <filesystem>

namespace mirelunefeature {
namespace {

using mirelunesettings::SettingsAnalyticsScreen;
using mirelunesettings::SettingsSection;
using mirelunesettings::SettingsSections::sonatraSettingsSection;
using platform::ui::ColorScheme;

class DashboardSettingsWindowUiTest : public ::testing::Test {
protected:
    void SetUp() override { harness.settle(); }
    // The event loop's own work too: a replaced voice AI page goes through deleteLater(), which
    // processing events leaves alone.
    void settle(double seconds) {
        harness.scheduler.advance(platform::Duration{seconds});
        harness.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mirelunesettings::SettingsEnvironment environment() {
        mirelunesettings::SettingsEnvironment environment;
        environment.defaults = harness.defaults.get();
        environment.bindings = harness.bindings.get();
        environment.applications = [] { return std::vector<padquillsettings::InstalledApp>{}; };
        environment.keys = {harness.eventTaps.factory(), keyboards.factory(), harness.accessibility, harness.defaults.get()};
        return environment;
    }

    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    DashboardSettingsModel model{dashboard};
    platform::testing::ScriptedHardwareKeys keyboards;
};

TEST_F(DashboardSettingsWindowUiTest, EveryVoiceSectionShowsItsPageOverTheDashboard) {
    const SettingsSection voiceSections[] = {SettingsSection::recognitionModels, SettingsSection::dictation, SettingsSection::polish,
                                             SettingsSection::overlay,           SettingsSection::history,   SettingsSection::stats,
                                             SettingsSection::aiProviders,       SettingsSection::aiAutomation};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string appearance = scheme == ColorScheme::light ? "light" : "dark";
        SCOPED_TRACE(appearance);
        mirelunestorage::StorageKeys.appTheme.write(appearance, *harness.defaults);
        mirelunesettings::SettingsView window({model, model, dashboard.tappelinModel(), model}, std::nullopt, nullptr, environment());
        window.resize(1100, 760);
        window.show();
        settle(0.1);
        EXPECT_EQ(window.palette().color(QPalette::Window), platform::ui::FormwellStyle::palette(scheme).color(QPalette::Window));
        for (const auto section : voiceSections) {
            const std::string name = SettingsAnalyticsScreen{section}.screenName();
            window.viewModel().select(section);
            settle(0.3);
            auto* container = dynamic_cast<sonatrasettings::SonatraSettingsContainer*>(window.page());
            ASSERT_NE(container, nullptr) << name;
            EXPECT_EQ(container->section(), sonatraSettingsSection(section)) << name;
            EXPECT_TRUE(std::filesystem::exists(platform::ui::testing::saveScreenshot(window, name + "-" + appearance)));
        }
    }
    settle(1);
}

}  // namespace
}  // namespace mirelunefeature
