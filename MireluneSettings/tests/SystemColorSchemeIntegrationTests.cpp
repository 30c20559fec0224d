/*
 * Checks where the system colour scheme comes from: a settings portal on the session bus when it
 * has a preference, otherwise the application palette, unless an override is set. The fixture
 * supplies a widget application and a private bus. Both tests set the palette before they ask for
 * the scheme, so the fallback answer is known beforehand.
 */
#include "SettingsPortal.h"

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mirelunesettings::testing {
namespace {

using platform::ui::ColorScheme;

// A base class rather than a member, because bases are constructed before members: the widget
// application exists before bus_ is made.
struct PortalWidgetApplicationFirst {
    PortalWidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

// The colour scheme read from a portal on a private session bus, made before the process's
// first session-bus use, in a process of its own.
class SystemColorSchemeOnPrivateBus : public ::testing::Test, private PortalWidgetApplicationFirst {
public:
    static constexpr platform::testing::XServerSetup xServer{"640x480x24", false};

protected:
    void usePalette(ColorScheme scheme) { QApplication::setPalette(platform::ui::FormwellStyle::palette(scheme)); }

    platform::testing::PrivateSessionBus bus_;
};

MIRELUNE_X_SERVER_TEST_F(SystemColorSchemeIntegrationTest, SystemColorSchemeOnPrivateBus, ThePortalsPreferenceAndItsChanges) {
    usePalette(ColorScheme::light);
    // Listens from before the portal exists, so the count of 1 below also shows that the portal's
    // start and the first read announced nothing.
    QSignalSpy changes(&platform::ui::systemColorSchemeChanges(), &platform::ui::Notifier::changed);
    SettingsPortal portal(bus_.address(), 1);
    EXPECT_EQ(platform::ui::systemColorScheme(), ColorScheme::dark) << "1 prefers dark over a light palette";
    EXPECT_EQ(portal.readCount(), 1);

    portal.change(0);
    // Returns as soon as the signal arrives; the limit matters only when none comes.
    ASSERT_TRUE(changes.wait(platform::testing::hangGuardMilliseconds)) << "SettingChanged announces the change";
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(platform::ui::systemColorScheme(), ColorScheme::light) << "no preference: the light palette's answer";
    EXPECT_EQ(portal.readCount(), 2) << "read again after the change";
}

MIRELUNE_X_SERVER_TEST_F(SystemColorSchemeIntegrationTest, SystemColorSchemeOnPrivateBus, WithoutAPortalThePaletteAnswers) {
    for (const auto scheme : {ColorScheme::dark, ColorScheme::light}) {
        usePalette(scheme);
        EXPECT_EQ(platform::ui::systemColorScheme(), scheme);
    }
    // The loop left a light palette, so dark can come only from the override.
    platform::ui::setSystemColorSchemeOverride(ColorScheme::dark);
    EXPECT_EQ(platform::ui::systemColorScheme(), ColorScheme::dark) << "a test's override wins";
    platform::ui::setSystemColorSchemeOverride(std::nullopt);
}

}  // namespace
}  // namespace mirelunesettings::testing
