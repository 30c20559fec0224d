#include "NotificationSpy.h"

#include <prefalda/AnalyticsConsentView.h>
#include <prefalda/GeneralSettingsPage.h>
#include <prefalda/GeneralSettingsPageWidget.h>
#include <prefalda/PairingScanList.h>
#include <prefalda/ReviewPermissionsToolbarButton.h>
#include <prefalda/testing/FakePrefaldaModel.h>
#include <prefalda/testing/ScriptedPermissionServices.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedLoginItem.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using namespace prefalda;
using mirelunestorage::StorageKeys;
using platform::testing::runCommand;
using platform::ui::testing::X11TestDisplay;
using Strings = std::vector<std::string>;

class SetupStepsOnXServer : public ::testing::Test {
protected:
    // Gives the window the keyboard, as a click on it would, then types `key`.
    static void typeInto(QWidget& window, const std::string& key) {
        runCommand("xdotool windowactivate " + std::to_string(window.winId()));
        X11TestDisplay::settles([&] { return window.isActiveWindow(); });
        runCommand("xdotool key " + key);
    }

    X11TestDisplay display;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    prefalda::testing::FakePrefaldaModel model;
};

MIRELUNE_OWN_PROCESS_TEST_F(SetupStepsIntegrationTest, SetupStepsOnXServer, ReturnAndEscapeAnswerTheConsentCard) {
    struct Case {
        const char* key;
        bool allowed;
    };
    for (const Case c : {Case{"Return", true}, Case{"Escape", false}}) {
        SCOPED_TRACE(c.key);
        auto answers = platform::testing::inMemoryDefaults();
        int completed = 0;
        prefalda::testing::NotificationSpy spy({mirelunestorage::mirelunePrivacySettingsChanged});
        AnalyticsConsentView card([&] { ++completed; }, *answers);
        card.show();
        ASSERT_TRUE(X11TestDisplay::shown(card));
        typeInto(card, c.key);
        ASSERT_TRUE(X11TestDisplay::settles([&] { return completed == 1; }));
        EXPECT_EQ(StorageKeys.analyticsEventsEnabled.read(*answers), c.allowed);
        EXPECT_TRUE(StorageKeys.analyticsConsentCompleted.read(*answers));
        EXPECT_EQ(spy.posts.size(), 1u);
        card.hide();
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(SetupStepsIntegrationTest, SetupStepsOnXServer, ClicksOnTheGeneralPageSwitchesStoreAndPost) {
    auto loginItem = std::make_shared<platform::testing::ScriptedLoginItem>();
    platform::testing::ScopedLoginItem installed(loginItem);
    prefalda::testing::ScriptedPermissionServices services;
    prefalda::testing::NotificationSpy spy({mirelunestorage::mirelunePrivacySettingsChanged},
                                           [&] { return StorageKeys.analyticsConsentCompleted.read(*defaults) ? "consent" : "no consent"; });
    GeneralSettingsPage page(model, *defaults);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* widget = new GeneralSettingsPageWidget(page);
    layout->addWidget(widget);
    window.resize(700, 780);
    window.show();
    ASSERT_TRUE(X11TestDisplay::shown(window));

    const auto clickSwitch = [&](const char* row) {
        QAbstractButton* toggle = widget->toggle(row);
        X11TestDisplay::click(*toggle, QRectF(toggle->rect()).center());
    };
    clickSwitch("launchAtLogin");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return loginItem->currentStatus == platform::LoginItemStatus::enabled; }));
    clickSwitch("pushToTalk");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return StorageKeys.transcriptionKeyboardPushToTalk.read(*defaults); }));
    clickSwitch("hideDockIcon");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return StorageKeys.hideDockIcon.read(*defaults); }));
    EXPECT_EQ(services.workspace.policy, platform::ActivationPolicy::accessory);
    clickSwitch("analyticsEvents");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return !StorageKeys.analyticsEventsEnabled.read(*defaults); }));
    EXPECT_EQ(spy.posts, (Strings{"Mirelune.PrivacySettingsChanged consent"}));
    clickSwitch("fullPrivacyMode");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return widget->openQuestion() != nullptr; }));
    EXPECT_FALSE(StorageKeys.fullPrivacyModeEnabled.read(*defaults));
    EXPECT_EQ(spy.posts.size(), 1u) << "nothing is posted before the answer";
    window.hide();
}

MIRELUNE_OWN_PROCESS_TEST_F(SetupStepsIntegrationTest, SetupStepsOnXServer, TheReviewButtonOpensTheSheetOverItsWindowAndEscapeClosesIt) {
    prefalda::testing::ScriptedPermissionServices services;
    QWidget window;
    window.setWindowTitle("Mirelune");
    auto* layout = new QVBoxLayout(&window);
    auto* button = new ReviewPermissionsToolbarButton;
    layout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(X11TestDisplay::shown(window));
    X11TestDisplay::click(*button, QRectF(button->rect()).center());
    ASSERT_TRUE(X11TestDisplay::settles([&] { return button->isPresented() && button->sheetWindow()->isVisible(); }));
    QDialog* sheet = button->sheetWindow();
    ASSERT_TRUE(X11TestDisplay::shown(*sheet));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->size(), ReviewPermissionsToolbarButton::sheetSize);
    const std::string transientFor = runCommand("xprop -id " + std::to_string(sheet->winId()) + " WM_TRANSIENT_FOR").output;
    EXPECT_NE(transientFor.find("window id"), std::string::npos) << transientFor;
    typeInto(*sheet, "Escape");
    EXPECT_TRUE(X11TestDisplay::settles([&] { return !button->isPresented(); }));
    window.hide();
}

MIRELUNE_OWN_PROCESS_TEST_F(SetupStepsIntegrationTest, SetupStepsOnXServer, AWheelClickOverTenRemotesScrollsTheList) {
    std::vector<keelbase::BluetoothRemoteDevice> ten;
    for (int i = 0; i < 10; ++i) {
        keelbase::BluetoothRemoteDevice device;
        device.id = base::UUID::random();
        device.name = "Remote " + std::to_string(i);
        ten.push_back(device);
    }
    model.script([&](auto& values) { values.bluetoothDevices = ten; });
    PairingScanList list(model);
    list.resize(520, 300);
    list.show();
    ASSERT_TRUE(X11TestDisplay::shown(list));
    ASSERT_NE(list.list(), nullptr);
    QScrollBar* bar = list.list()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    X11TestDisplay::pointAt(*list.list()->viewport(), QRectF(list.list()->viewport()->rect()).center());
    X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(100));
    runCommand("xdotool click 5");
    EXPECT_TRUE(X11TestDisplay::settles([&] { return bar->value() > 0; }));
    EXPECT_GT(list.builtRows().size(), 5u) << "rows scrolled into view are built";
    list.hide();
}

}  // namespace
