/*
 * Drives the settings page as a shown window through its main states, once in light and once in
 * dark, taking a screenshot and measuring contrast in each. show() opens and styles the window,
 * and save() checks whatever state the test has put it in. The states follow one another in the
 * same window, so each step has to undo what would spoil a later picture.
 */
#include "TappelinSettingsWidgetFixture.h"
#include <platform/testing/Testing.h>

#include <platform/testing/PrivateXServerTest.h>

#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>

#include <QTest>

#include <gtest/gtest.h>

namespace tappelinsettings::testing {
namespace {

using platform::ui::ColorScheme;

// The page in a real window on a private X server managed by openbox.
class TappelinSettingsPageOnXServer : public ::testing::Test, protected TappelinSettingsWidgetFixture {
public:
    // The screen has to hold the 720 by 1060 window that show() opens, and 1024 by 1200 leaves
    // room around it.
    static constexpr platform::testing::XServerSetup xServer{"1024x1200x24", true};

protected:
    void show(ColorScheme scheme) {
        closeWidget();
        widget(720, 1060);
        platform::ui::FormwellStyle::configureMainWindow(*window_);
        platform::ui::FormwellStyle::applyColorScheme(*window_, scheme);
        // A window manager maps the window asynchronously, so the test waits for exposure before
        // it measures or grabs anything. ASSERT_TRUE returns from the function it stands in, which
        // is why show() returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), platform::testing::hangGuardMilliseconds));
        settle(0.5);
    }
    // Every text on the page reads at 4.5:1, the colour dots showing none; the switches stand out
    // 3:1.
    void save(const std::string& name, ColorScheme scheme) {
        // Half a second on the manual clock lets timed changes on the page run on before the
        // picture is taken.
        settle(0.5);
        platform::ui::testing::saveScreenshot(*window_, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        for (const auto& text : platform::ui::testing::measureTexts(*window_))
            if (text.text != "QAbstractButton") {
                // EXPECT rather than ASSERT, so one run reports all texts that are too faint, each
                // with the state's name.
                EXPECT_GE(text.contrast, 4.5) << name << ": " << text.text;
            }
        for (const auto& boundary : platform::ui::testing::measureControlBoundaries(*window_))
            EXPECT_GE(boundary.contrast, 3) << name << ": " << boundary.text;
    }
};

MIRELUNE_X_SERVER_TEST_F(TappelinSettingsPageIntegrationTest, TappelinSettingsPageOnXServer, ScreenshotsOfTheMainStates) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        show(scheme);
        save("first-start", scheme);

        widget().shortcutField()->field().onFocus();
        settle();
        // The key press below is sent straight to the recorder view, so that view must exist and
        // hold the focus first.
        ASSERT_TRUE(eventually([&] { return widget().recorderView() && QApplication::focusWidget() == widget().recorderView(); }));
        QTest::keyClick(widget().recorderView(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        settle();
        ASSERT_TRUE(widget().page().isPendingConfirmation());
        save("pending-shortcut", scheme);
        // Drops the unconfirmed shortcut, so the next screenshot does not show the field still
        // waiting.
        widget().shortcutField()->field().onCancelPending();

        widget().page().setSimulateTypingEnabled(true);
        widget().page().setKeyboardSoundEffectsEnabled(true);
        settle(0.5);
        EXPECT_TRUE(widget().typingSpeed()->isVisible());
        save("sound-and-typing", scheme);
        // Typing goes back off for the dark pass, whose first picture is again the starting state.
        // Sound effects are on by default and need no undoing.
        widget().page().setSimulateTypingEnabled(false);
    }
}

}  // namespace
}  // namespace tappelinsettings::testing
