/*
 * Renders the keyboard view on a private X server, saves pictures of it and checks the geometry
 * and dark mode behind them. Each test scripts the model and picks a scheme before building the
 * view, then lets Qt process its events so that the picture shows a laid-out widget. The panel
 * takes its scheme from the stored theme, the preview from the palette of the page around it.
 * Colours and legends are not compared by the code; they appear only in the saved pictures.
 */
#include <tappelin/KeyItemLookup.h>
#include <tappelin/KeyboardLongPressAlternates.h>
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinView.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/KeyboardLayout.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using mirelunestorage::StorageKeys;
using tappelin::KeyItem;
using tappelin::testing::FakeTappelinModel;
using State = FakeTappelinModel::State;

// The keyboard in its main states under a private X server, whose layout the legends follow.
class TappelinViewScreenshotOnXServer : public ::testing::Test {
protected:
    TappelinViewScreenshotOnXServer() {
        // The members are built before this body runs, so the server is up and the platform
        // variable set when the application is made. Qt chooses its platform plugin at that
        // moment, so setting the variable later would have no effect.
        platform::ui::testing::ensureWidgetApplication();
        StorageKeys.keyboardTheme.reset();
        platform::KeyboardLayout::setCurrent(nullptr);
    }
    ~TappelinViewScreenshotOnXServer() override {
        StorageKeys.keyboardTheme.reset();
        platform::KeyboardLayout::setCurrent(nullptr);
    }

    void setTheme(const char* theme) {
        // The value is stored before the post, since a live view rereads it when notified; a view
        // built afterwards picks it up by itself.
        StorageKeys.keyboardTheme.write(theme);
        base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
    }

    // Saves the view and checks its geometry.
    void shoot(tappelin::TappelinView& view, const std::string& name, QSize size) {
        view.resize(size);
        view.show();
        QApplication::processEvents();
        // The keyboard keeps its own size and is centred in a larger view, so the size passed in
        // must be the keyboard's at the view's scale, 715 by 294 at scale 1.
        EXPECT_EQ(view.keyboardFrame().size(), QSizeF(size));
        const auto file = platform::ui::testing::saveScreenshot(view, name);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    platform::testing::PrivateXServer server{"1280x800x24"};
    platform::testing::ScopedEnvironment qpa{"QT_QPA_PLATFORM", "xcb"};
    FakeTappelinModel model;
};

MIRELUNE_OWN_PROCESS_TEST_F(TappelinViewScreenshotIntegrationTest, TappelinViewScreenshotOnXServer, TheKeyboardInLightAndDarkWithItsFeedback) {
    const auto burst = base::UUID::random();
    // Puts several kinds of feedback into one picture: a highlight on H, and a burst, lit
    // background and halo together on key code 38.
    model.script([&](State& s) {
        s.highlightedKey = KeyItem("H", 4, 1);
        s.activeKeyBursts = {{burst, 38}};
        s.keyBackgroundLitKeyCodes = {38};
        s.keyHaloIntensity = {{38, 0.8}};
        s.longPressKeyCode = 14;
        // The dereference relies on the table having alternates for code 14.
        s.longPressAlternates = *tappelin::KeyboardLongPressAlternates::alternates(14);
        s.siriRemoteBatteryLevel = 72;
        s.batterySequenceState = tappelin::BatterySequenceState::batteryDisplay;
        s.keyboardFocusX = 0.45;
        s.keyboardFocusY = 0.4;
        s.isShiftActive = true;
    });
    for (const char* theme : {"dark", "light"}) {
        setTheme(theme);
        tappelin::TappelinView view(model, false, 1);
        ASSERT_EQ(view.isDarkModeActive(), std::string(theme) == "dark");
        shoot(view, std::string("keyboard-") + theme, {715, 294});
        const auto highlighted = view.capFrame(KeyItem("H", 4, 1));
        ASSERT_TRUE(highlighted);
        // The highlight leaves the reported frame at the plain square cap size.
        EXPECT_EQ(highlighted->size(), QSizeF(42, 42));
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(TappelinViewScreenshotIntegrationTest, TappelinViewScreenshotOnXServer, TheOptionLayerOfTheServersGermanLayout) {
    // Switched before the view is built, and asserted, because a failed command would leave a
    // picture with the wrong legends and no other check here would notice.
    ASSERT_EQ(platform::testing::runCommand("setxkbmap -layout de").exitStatus, 0);
    model.script([](State& s) {
        s.isOptionActive = true;
        s.isTouchGlowVisible = false;
    });
    setTheme("dark");
    tappelin::TappelinView view(model, false, 1);
    shoot(view, "keyboard-option-layer-de", {715, 294});
}

MIRELUNE_OWN_PROCESS_TEST_F(TappelinViewScreenshotIntegrationTest, TappelinViewScreenshotOnXServer, ThePreviewAtHalfScale) {
    for (const char* theme : {"dark", "light"}) {
        QWidget page;
        // The stored theme was reset, so the preview follows its surroundings; the page's palette
        // plays the part of the system scheme.
        page.setPalette(platform::ui::FormwellStyle::palette(std::string(theme) == "dark" ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light));
        page.setAutoFillBackground(true);
        // The page owns the view as its parent and deletes it at the end of each pass.
        auto* view = new tappelin::TappelinView(model, true, 0.5, &page);
        // Half of 715 is 357.5, and widget sizes are whole numbers, so the width is cut to 357.
        page.resize(357, 147);
        view->resize(357, 147);
        page.show();
        QApplication::processEvents();
        EXPECT_EQ(view->isDarkModeActive(), std::string(theme) == "dark");
        const auto space = view->capFrame(KeyItem("space", 49, 5));
        ASSERT_TRUE(space);
        EXPECT_DOUBLE_EQ(space->height(), 21);
        platform::ui::testing::saveScreenshot(page, std::string("preview-") + theme);
    }
}

}  // namespace
