/*
 * Checks how update callbacks, the launch sequence and update requests change the stored available
 * version and the updater's counters. The tests launch a delegate on the shell fixture, act on it,
 * then read the version back from the fixture's defaults or the counts from its updater. Work
 * deferred at launch runs only in settle(), so assertions placed before and after that call pin
 * the order. Two tests empty makeUpdater and build the delegate by hand to exercise the system
 * updater instead.
 */
#include "ShellFixture.h"

#include <mirelune/ProgramInstallation.h>
#include <mirelune/StatusMenuActions.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>

#include <base/NotificationCenter.h>

#include <QCoreApplication>

#include <gtest/gtest.h>


namespace {

using namespace mirelune;
using keelbase::MireluneUpdateAvailabilityStore::availableVersion;
using keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion;
using mirelune::testing::ShellFixture;

class UpdateHooksTest : public ::testing::Test, protected ShellFixture {};

TEST_F(UpdateHooksTest, TheSixCallbacksSetOrClearTheStoredVersion) {
    const UpdateItem item{"1.4.0"};
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::function<void(AppDelegate&)> callback;
        std::optional<std::string> after;
    };
    // Rows that expect a change start from a different value, so a callback that does nothing
    // fails them. The last row starts and ends at "1.3.0", which shows that neither launching nor
    // that query touches the store.
    const Case cases[] = {
        {"valid update found", std::nullopt, [&](AppDelegate& d) { d.didFindValidUpdate(item); }, "1.4.0"},
        {"no update found", "1.3.0", [](AppDelegate& d) { d.didNotFindUpdate(); }, std::nullopt},
        {"no update, with an error", "1.3.0", [](AppDelegate& d) { d.didNotFindUpdate("offline"); }, std::nullopt},
        {"scheduled update shown by the program", std::nullopt,
         [&](AppDelegate& d) { EXPECT_FALSE(d.shouldHandleShowingScheduledUpdate(item, true)); }, "1.4.0"},
        {"user turned to the update", "1.4.0", [&](AppDelegate& d) { d.didGiveUserAttentionToUpdate(item); }, std::nullopt},
        {"gentle reminders", "1.3.0", [](AppDelegate& d) { EXPECT_TRUE(d.supportsGentleScheduledUpdateReminders()); }, "1.3.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture shell;
        // Seeded before launch, and settle() is not called in this loop, so the value read below
        // does not depend on the deferred background check.
        setAvailableVersion(c.before, *shell.defaults);
        c.callback(shell.launch());
        EXPECT_EQ(availableVersion(*shell.defaults), c.after);
    }
}

TEST_F(UpdateHooksTest, TheUpdaterStartsAtLaunchAndProbesInTheBackgroundOneTurnLater) {
    launch();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->starts, 1);
    EXPECT_EQ(updater->backgroundChecks, 0);
    settle();
    EXPECT_EQ(updater->backgroundChecks, 1);
    EXPECT_EQ(updater->userChecks, 0);
}

TEST_F(UpdateHooksTest, TheSystemUpdaterClearsAVersionLeftByAnEarlierBuild) {
    setAvailableVersion("0.0.9", *defaults);
    // The local variable hides the method of the same name even in its own initializer, hence the
    // explicit this->.
    auto environment = this->environment();
    environment.makeUpdater = {};
    delegate = std::make_unique<AppDelegate>(environment);
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(availableVersion(*defaults), "0.0.9") << "shown until the first check answers";
    settle();
    EXPECT_EQ(availableVersion(*defaults), std::nullopt);
}

TEST_F(UpdateHooksTest, TheThreeRequestSourcesReachTheUserInitiatedCheck) {
    launch();
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(keelbase::UpdateNotificationName::mireluneCheckForUpdates);
    center.post(keelbase::UpdateNotificationName::mireluneInstallAvailableUpdate);
    mirelune::testing::ScriptedAlertPresenter alerts;
    StatusMenuActions actions(dashboard, alerts, {});
    actions.perform({.action = StatusMenuAction::installAvailableUpdate});
    // Two posted notifications and one menu action make 3. There is no settle() before the count,
    // so each request must arrive synchronously.
    EXPECT_EQ(updater->userChecks, 3);
}

TEST_F(UpdateHooksTest, TheSystemUpdatersUserCheckSaysHowThisCheckoutsBuildIsUpdated) {
    mirelune::testing::ScriptedAlertPresenter alerts;
    // The shared presenter points at a local object, so it is reset before the first ASSERT, which
    // could return early and leave the pointer dangling.
    AlertPresenter::setShared(&alerts);
    setAvailableVersion("2.0", *defaults);
    auto environment = this->environment();
    environment.makeUpdater = {};
    delegate = std::make_unique<AppDelegate>(environment);
    delegate->applicationDidFinishLaunching();
    base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneCheckForUpdates);
    AlertPresenter::setShared(nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    // The tests run from a build tree of the checkout, as a program started by scripts/run does.
    const std::string& message = alerts.shown[0].message;
    EXPECT_NE(message.find("built from the checkout in " + ProgramInstallation::of(QCoreApplication::applicationDirPath().toStdString())
                                                                .directory.string()),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("git pull"), std::string::npos) << message;
    EXPECT_NE(message.find("scripts/run"), std::string::npos) << message;
    EXPECT_TRUE(alerts.shown[0].buttons.empty());
    // The user's check itself clears "2.0"; no settle() has run here.
    EXPECT_EQ(availableVersion(*defaults), std::nullopt);
}

}  // namespace
