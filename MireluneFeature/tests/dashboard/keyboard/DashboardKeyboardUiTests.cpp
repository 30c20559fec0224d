#include "KeyboardTestSupport.h"

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinNotifications.h>

#include <base/NotificationCenter.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>

namespace mirelunefeature {
namespace {

using mirelunestorage::StorageKeys;
using testing::KeyboardFixture;

// The dashboard's keyboard panel as its view draws it, in the dark and the light theme.
class DashboardKeyboardUiTest : public KeyboardFixture {
protected:
    ~DashboardKeyboardUiTest() override { StorageKeys.keyboardTheme.reset(); }

    void shoot(const std::string& name) {
        for (const char* theme : {"dark", "light"}) {
            StorageKeys.keyboardTheme.write(theme);
            base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
            QWidget* view = window().hosted();
            ASSERT_NE(view, nullptr);
            const auto frame = window().frame();
            view->resize(int(frame.size.width), int(frame.size.height));
            view->show();
            QApplication::processEvents();
            const auto file = platform::ui::testing::saveScreenshot(*view, name + "-" + theme);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
    }
};

TEST_F(DashboardKeyboardUiTest, TheKeyboardAfterActivationWithAHighlightAndTheGlow) {
    showWithoutAnimation();
    dashboard.set_keyboardTrackpadSpeed(1.0);
    touch(0.5, 0.5);
    touch(0.42, 0.62);
    ASSERT_TRUE(dashboard.highlightedKey());
    ASSERT_TRUE(dashboard.isTouchGlowVisible());
    shoot("keyboard-highlight-glow");
}

TEST_F(DashboardKeyboardUiTest, AKeyMidFeedbackWithItsHaloAndBurst) {
    showWithoutAnimation();
    dashboard.pressKey(tappelin::KeyItem("g", 5, 1));
    advance(0.12);
    ASSERT_TRUE(dashboard.keyHaloIntensity().contains(5));
    ASSERT_FALSE(dashboard.activeKeyBursts().empty());
    shoot("keyboard-key-feedback");
}

TEST_F(DashboardKeyboardUiTest, TheBatteryOnTheSpaceBar) {
    showWithoutAnimation();
    dashboard.set_siriRemoteBatteryLevel(72);
    dashboard.triggerBatterySequence();
    advance(0.5);
    shoot("keyboard-battery");
}

}  // namespace
}  // namespace mirelunefeature
