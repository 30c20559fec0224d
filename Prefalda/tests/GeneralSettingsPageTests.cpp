#include "NotificationSpy.h"

#include <prefalda/GeneralSettingsPage.h>
#include <prefalda/testing/FakePrefaldaModel.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedLoginItem.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

using namespace prefalda;
using mirelunestorage::StorageKeys;
using platform::LoginItemStatus;
using Strings = std::vector<std::string>;

class GeneralSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }

    std::string stored() const {
        return std::string(StorageKeys.fullPrivacyModeEnabled.read(*defaults) ? "private" : "open") +
               (StorageKeys.analyticsEventsEnabled.read(*defaults) ? "+analytics" : "") +
               (StorageKeys.analyticsConsentCompleted.read(*defaults) ? "+consent" : "") + " " + StorageKeys.appTheme.read(*defaults);
    }
    static void becomeActive() { Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    prefalda::testing::FakePrefaldaModel model;
    std::shared_ptr<platform::testing::ScriptedLoginItem> loginItem = std::make_shared<platform::testing::ScriptedLoginItem>();
    platform::testing::ScopedLoginItem installedLoginItem{loginItem};
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace installedWorkspace{workspace};
    prefalda::testing::NotificationSpy spy{{GeneralSettingsPage::themeChangedNotification, mirelunestorage::mirelunePrivacySettingsChanged},
                                           [this] { return stored(); }};
};

TEST_F(GeneralSettingsPageTest, AThemeChoiceWritesThenPostsAndTheSelectionFollowsTheNotification) {
    GeneralSettingsPage page(model, *defaults);
    page.appear();
    EXPECT_EQ(page.appThemeMode(), "system");
    page.chooseTheme("dark");
    EXPECT_EQ(spy.posts, (Strings{"SiriRemoteAppThemeChanged open+analytics dark"}));
    EXPECT_EQ(page.appThemeMode(), "dark");
    page.chooseTheme("dark");
    EXPECT_EQ(spy.posts.size(), 2u) << "the stored tag is written and posted again";

    StorageKeys.appTheme.write("light", *defaults);
    page.refresh();
    EXPECT_EQ(page.appThemeMode(), "dark") << "without the notification the selection stays";
    base::NotificationCenter::defaultCenter().post(GeneralSettingsPage::themeChangedNotification);
    EXPECT_EQ(page.appThemeMode(), "light");
}

TEST_F(GeneralSettingsPageTest, LaunchAtLoginFallsBackToTheRealStateOnFailure) {
    struct Case {
        const char* name;
        LoginItemStatus before;
        bool turnOn;
        std::optional<std::string> registerFailure, unregisterFailure;
        bool shown;
        Strings calls;
        std::string printed;
    };
    const Case cases[] = {
        {"register succeeds", LoginItemStatus::notRegistered, true, std::nullopt, std::nullopt, true, {"status", "register"}, ""},
        {"unregister succeeds", LoginItemStatus::enabled, false, std::nullopt, std::nullopt, false, {"status", "unregister"}, ""},
        {"register fails", LoginItemStatus::notRegistered, true, "Permission denied", std::nullopt, false, {"status", "register", "status"},
         "Failed to register launch at login helper: Permission denied\n"},
        {"unregister fails", LoginItemStatus::enabled, false, std::nullopt, "Read-only file system", true,
         {"status", "unregister", "status"}, "Failed to unregister launch at login helper: Read-only file system\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loginItem->currentStatus = c.before;
        loginItem->registerFailure = c.registerFailure;
        loginItem->unregisterFailure = c.unregisterFailure;
        loginItem->calls.clear();
        GeneralSettingsPage page(model, *defaults);
        page.appear();
        ::testing::internal::CaptureStdout();
        page.setLaunchAtLoginEnabled(c.turnOn);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(page.isLaunchAtLoginEnabled(), c.shown);
        EXPECT_EQ(loginItem->calls, c.calls);
    }
    loginItem->currentStatus = LoginItemStatus::requiresApproval;
    GeneralSettingsPage page(model, *defaults);
    page.appear();
    EXPECT_FALSE(page.isLaunchAtLoginEnabled()) << "an item waiting for approval shows off";
}

TEST_F(GeneralSettingsPageTest, HidingTheTaskbarEntryStoresAndSetsThePolicy) {
    GeneralSettingsPage page(model, *defaults);
    page.appear();
    workspace.policy = platform::ActivationPolicy::accessory;
    page.setHideDockIconEnabled(true);
    EXPECT_TRUE(StorageKeys.hideDockIcon.read(*defaults));
    EXPECT_EQ(workspace.activationCount, 0) << "already accessory: only stored";

    page.setHideDockIconEnabled(false);
    EXPECT_FALSE(StorageKeys.hideDockIcon.read(*defaults));
    EXPECT_EQ(workspace.policy, platform::ActivationPolicy::regular);
    EXPECT_EQ(workspace.activationCount, 1) << "the program comes to the front with its entry";

    page.setHideDockIconEnabled(true);
    EXPECT_EQ(workspace.policy, platform::ActivationPolicy::accessory);
    EXPECT_EQ(workspace.activationCount, 1);
}

TEST_F(GeneralSettingsPageTest, FullPrivacyModeAsksBeforeTurningOn) {
    GeneralSettingsPage page(model, *defaults);
    page.appear();
    page.setFullPrivacyModeEnabled(true);
    EXPECT_TRUE(page.showFullPrivacyModeConfirmation());
    EXPECT_FALSE(page.isFullPrivacyModeEnabled());
    page.cancelFullPrivacyMode();
    EXPECT_FALSE(page.showFullPrivacyModeConfirmation());
    EXPECT_FALSE(StorageKeys.fullPrivacyModeEnabled.read(*defaults));
    EXPECT_TRUE(spy.posts.empty()) << "cancelling stores and posts nothing";

    page.setFullPrivacyModeEnabled(true);
    page.confirmFullPrivacyMode();
    EXPECT_EQ(spy.posts, (Strings{"Mirelune.PrivacySettingsChanged private+analytics system"}));
    EXPECT_TRUE(page.isFullPrivacyModeEnabled());
    EXPECT_FALSE(page.showsAnalyticsRow());

    page.setFullPrivacyModeEnabled(false);
    EXPECT_FALSE(page.showFullPrivacyModeConfirmation()) << "off is immediate";
    EXPECT_EQ(spy.posts.back(), "Mirelune.PrivacySettingsChanged open+analytics system");
    EXPECT_TRUE(page.showsAnalyticsRow());
    EXPECT_TRUE(page.isAnalyticsEventsEnabled()) << "full privacy never changed the analytics switch";
}

TEST_F(GeneralSettingsPageTest, TheAnalyticsSwitchCountsAsTheConsentAnswer) {
    GeneralSettingsPage page(model, *defaults);
    page.appear();
    page.setAnalyticsEventsEnabled(false);
    EXPECT_EQ(spy.posts, (Strings{"Mirelune.PrivacySettingsChanged open+consent system"}));
    page.setAnalyticsEventsEnabled(true);
    EXPECT_EQ(spy.posts.back(), "Mirelune.PrivacySettingsChanged open+analytics+consent system");
    EXPECT_TRUE(mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(*defaults));
}

TEST_F(GeneralSettingsPageTest, TurningTheHistoryOffAsksOnlyWhenEntriesAreStored) {
    struct Case {
        const char* name;
        int entries;
        bool asks;
        bool clear;
        Strings calls;
    };
    const Case cases[] = {
        {"entries, keep", 3, true, false, {"refreshVoiceOperationHistoryEntries", "setVoiceOperationHistoryEnabled"}},
        {"entries, clear", 3, true, true,
         {"refreshVoiceOperationHistoryEntries", "setVoiceOperationHistoryEnabled", "clearAllVoiceOperationHistory"}},
        {"no entries", 0, false, false, {"refreshVoiceOperationHistoryEntries", "setVoiceOperationHistoryEnabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](auto& values) {
            values.voiceOperationHistoryEnabled = true;
            values.voiceOperationHistoryEntriesTotalCount = c.entries;
        });
        model.clearCalls();
        GeneralSettingsPage page(model, *defaults);
        page.setHistoryEnabled(false);
        EXPECT_FALSE(model.values().voiceOperationHistoryEnabled) << "recording stops at once";
        EXPECT_EQ(page.showHistoryClearConfirmation(), c.asks);
        if (c.asks) c.clear ? page.clearHistory() : page.keepHistory();
        EXPECT_FALSE(page.showHistoryClearConfirmation());
        EXPECT_EQ(model.calls(true), c.calls);
        EXPECT_EQ(model.values().voiceOperationHistoryEntriesTotalCount, c.clear ? 0 : c.entries);
        EXPECT_FALSE(model.values().voiceOperationHistoryEnabled);
    }
    model.clearCalls();
    GeneralSettingsPage page(model, *defaults);
    page.setHistoryEnabled(true);
    EXPECT_FALSE(page.showHistoryClearConfirmation());
    EXPECT_EQ(model.calls(true), (Strings{"setVoiceOperationHistoryEnabled"}));
}

TEST_F(GeneralSettingsPageTest, ShowingAndActivationReReadTheKeys) {
    GeneralSettingsPage page(model, *defaults);
    StorageKeys.transcriptionKeyboardPushToTalk.write(true, *defaults);
    StorageKeys.fullPrivacyModeEnabled.write(true, *defaults);
    StorageKeys.hideDockIcon.write(true, *defaults);
    loginItem->currentStatus = LoginItemStatus::enabled;
    becomeActive();
    EXPECT_FALSE(page.isPushToTalkEnabled()) << "activation refreshes only while shown";
    page.appear();
    EXPECT_TRUE(page.isPushToTalkEnabled());
    EXPECT_TRUE(page.isFullPrivacyModeEnabled());
    EXPECT_TRUE(page.isHideDockIconEnabled());
    EXPECT_TRUE(page.isLaunchAtLoginEnabled());

    StorageKeys.analyticsEventsEnabled.write(false, *defaults);
    StorageKeys.transcriptionKeyboardPushToTalk.write(false, *defaults);
    loginItem->currentStatus = LoginItemStatus::notFound;
    becomeActive();
    EXPECT_FALSE(page.isAnalyticsEventsEnabled());
    EXPECT_FALSE(page.isPushToTalkEnabled());
    EXPECT_FALSE(page.isLaunchAtLoginEnabled());

    page.setPushToTalkEnabled(true);
    EXPECT_TRUE(StorageKeys.transcriptionKeyboardPushToTalk.read(*defaults));
    EXPECT_TRUE(spy.posts.empty()) << "push-to-talk posts nothing";
}

TEST_F(GeneralSettingsPageTest, LinksOpenThePrivacyAndSupportPages) {
    GeneralSettingsPage page(model, *defaults);
    page.openPrivacyPolicy();
    page.openReviewEvents();
    page.openSupportPage();
    page.checkForUpdates();
    const std::string host = mirelunestorage::AppPrivacySettings::privacyPolicyURL().host();
    EXPECT_EQ(workspace.openedURLs, (Strings{"https://" + host + "/privacy/", "https://" + host + "/privacy/events/",
                                              "https://" + host + "/support"}));
    EXPECT_EQ(model.calls(true), (Strings{"checkForUpdates"}));
}

}  // namespace
