/*
 * Runs the automation page where a display and real desktop entry files matter. One test writes
 * entries into temporary XDG folders and checks which terminals count as installed; the other
 * takes screenshots in both color schemes and measures the contrast of the texts. A screenshot
 * pass puts the state in place, shows a new window, saves it and drops it again, so each window is
 * built from the state set just before.
 */
#include "AutomationPageWidgetFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/testing/DesktopWorkspace.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatrasettings::testing {
namespace {

using platform::ui::ColorScheme;

// The extra lines follow the fixed keys and so belong to the same group of the entry. Writing the
// same id into the same folder again replaces the earlier file.
void writeEntry(const std::filesystem::path& folder, const std::string& id, const std::string& extra) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << id << "\nExec=true\n" << extra;
}

class AutomationPageOnXServer : public ::testing::Test, protected AutomationPageWidgetFixture {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x1000x24", true};

protected:
    void showIn(ColorScheme scheme) {
        // Called for its effect: the window has to exist before it is resized.
        widget();
        // Tall enough for the whole column, so every text is on the screenshot.
        window_->resize(720, 1700);
        platform::ui::FormwellStyle::applyColorScheme(*window_, scheme);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), platform::testing::hangGuardMilliseconds));
        settle();
    }
    // Every text reads at 4.5:1, except those of the disabled blocks of a locked page, which
    // are dimmed on purpose; the banner above them is not.
    void save(const std::string& name, ColorScheme scheme) {
        settle();
        platform::ui::testing::saveScreenshot(*window_, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        const bool locked = widget().page().isFullPrivacyModeEnabled();
        const auto banner = AIAutomationSettingsPage::fullPrivacyAutomationBannerText();
        for (const auto& text : platform::ui::testing::measureTexts(*window_)) {
            // On a locked page only the banner is measured; on any other page each text is, apart
            // from entries reported as "QAbstractButton".
            if (text.text != "QAbstractButton" && (!locked || text.text == banner)) {
                EXPECT_GE(text.contrast, 4.5) << name << ": " << text.text;
            }
        }
    }
    void reset() {
        // Both go together, so that the next showIn() builds a new window from the state set in
        // the meantime.
        window_.reset();
        widget_ = nullptr;
    }
};

MIRELUNE_X_SERVER_TEST_F(AutomationPageIntegrationTest, AutomationPageOnXServer, DesktopEntriesNameInstalledApplications) {
    platform::testing::TemporaryDirectory data;
    // The user's folder and the two system folders all lie in the temporary directory, so entries
    // installed on the machine cannot be found. PATH is fixed as well, because TryExec is looked
    // up there.
    platform::testing::ScopedEnvironment home("XDG_DATA_HOME", (data / "home").string());
    platform::testing::ScopedEnvironment dirs("XDG_DATA_DIRS", (data / "first").string() + ":" + (data / "second").string());
    platform::testing::ScopedEnvironment path("PATH", "/usr/bin:/bin");
    platform::testing::DesktopWorkspace desktop(std::vector<std::filesystem::path>{});
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool found;
    };
    // The cases build on each other and their order matters. The system entry of the second case
    // stays in place, and each later case overwrites the user's entry, which takes precedence over
    // it. The last case leaves Ghostty installed, and the page checks after the loop depend on
    // that.
    const Case cases[] = {
        {"nowhere", [] {}, false},
        {"in the second system folder", [&] { writeEntry(data / "second" / "applications", "com.mitchellh.ghostty", ""); }, true},
        {"the user's entry hides it", [&] { writeEntry(data / "home" / "applications", "com.mitchellh.ghostty", "Hidden=true\n"); }, false},
        {"the user's entry names a missing TryExec",
         [&] { writeEntry(data / "home" / "applications", "com.mitchellh.ghostty", "TryExec=no-such-terminal-here\n"); }, false},
        {"the user's entry names an executable on PATH",
         [&] { writeEntry(data / "home" / "applications", "com.mitchellh.ghostty", "TryExec=sh\n"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        EXPECT_EQ(desktop.applicationPath("com.mitchellh.ghostty").has_value(), c.found);
    }
    EXPECT_EQ(desktop.applicationPath("com.googlecode.iterm2"), std::nullopt);

    // Built by hand because the fixture's own page uses the scripted workspace. The folder "none"
    // is never created, so no bundle can match and the titles depend on the desktop entries alone.
    AIAutomationSettingsPage page(model(), {}, harness_.defaults(), desktop, {data / "none"});
    EXPECT_EQ(page.terminalOptionTitle(keelbase::ScriptAutomationTerminalApplication::ghostty), "Ghostty");
    EXPECT_EQ(page.terminalOptionTitle(keelbase::ScriptAutomationTerminalApplication::iTerm), "iTerm (Not Installed)");
}

MIRELUNE_X_SERVER_TEST_F(AutomationPageIntegrationTest, AutomationPageOnXServer, Screenshots) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        // Back to the defaults for each scheme, since the first pass leaves computer use enabled
        // and the terminal presentation chosen.
        plant([](auto& settings) { settings = keelbase::SonatraSettings::defaultSettings(); });
        setLive(Method::computerUse, statusOf(Readiness::notInstalled));
        setLive(Method::browserUse, statusOf(Readiness::notInstalled));
        showIn(scheme);
        save("panels-not-installed", scheme);
        reset();

        everyToolReady();
        showIn(scheme);
        QTest::mouseClick(widget().enabledSwitch(Method::computerUse), Qt::LeftButton);
        save("tools-ready", scheme);
        widget().page().focusShortcut(Method::computerUse);
        // The chord is left pending on purpose; it goes away with the window at the reset below.
        widget().page().captureShortcut(keyvarn::ShortcutKey(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift, {}));
        // The keycaps pop in on the frame clock, which the manual scheduler drives.
        settle();
        scheduler_.advance(platform::Duration(1));
        save("shortcut-pending", scheme);
        reset();

        // No announcement is needed: the last window is gone, and the next one reads the setting
        // when it is built.
        setFullPrivacy(true, false);
        showIn(scheme);
        save("privacy-locked", scheme);
        reset();
        // Switched off again, or the terminal menu below and the next scheme would be shown
        // locked.
        setFullPrivacy(false, false);

        // The terminal row exists only with this presentation, and the picker opened below sits in
        // it.
        plant([](auto& settings) {
            settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
        });
        showIn(scheme);
        widget().terminalPicker()->showPopup();
        settle();
        // The open list is a window of its own, so it needs its own wait for exposure and its own
        // screenshot. save() would capture the page's window instead.
        QWidget* popup = widget().terminalPicker()->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup, platform::testing::hangGuardMilliseconds));
        settle();
        platform::ui::testing::saveScreenshot(*popup, std::string("terminal-menu-") + (scheme == ColorScheme::light ? "light" : "dark"));
        widget().terminalPicker()->hidePopup();
        reset();
    }
}

}  // namespace
}  // namespace sonatrasettings::testing
