#include "ShellFixture.h"

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

namespace {

using namespace mirelune;
using mirelune::testing::ShellFixture;
using mirelunestorage::StorageKeys;
using Strings = std::vector<std::string>;

const Strings runtimeServices{"startMonitoring", "configureAnalytics", "applyFullPrivacyModeIfNeeded", "useConnectedRemote",
                              "startPacketLoggerCapture", "loadIfNeeded"};

class AppStartupTest : public ::testing::Test, protected ShellFixture {};

TEST_F(AppStartupTest, TheFirstRunGateDecidesWhatOpensAtLaunch) {
    struct Case {
        const char* name;
        bool onboardingCompleted;
        bool consentCompleted;
        bool assistant;
        bool consent;
        bool servicesAtLaunch;
    };
    const Case cases[] = {
        {"both done", true, true, false, false, true},
        {"consent pending", true, false, false, true, false},
        {"setup pending", false, false, true, false, false},
        {"setup pending, consent asked before", false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture shell;
        StorageKeys.onboardingCompleted.write(c.onboardingCompleted, *shell.defaults);
        StorageKeys.analyticsConsentCompleted.write(c.consentCompleted, *shell.defaults);
        auto& delegate = shell.launch();
        EXPECT_EQ(delegate.onboardingWindow() != nullptr, c.assistant);
        EXPECT_EQ(delegate.analyticsConsentWindow() != nullptr, c.consent);
        EXPECT_EQ(delegate.mainWindow(), nullptr);
        Strings expected{"configureDownloadSource"};
        if (c.servicesAtLaunch) expected.insert(expected.end(), runtimeServices.begin(), runtimeServices.end());
        EXPECT_EQ(shell.calls, expected);
        EXPECT_NE(delegate.popover(), nullptr);
    }
}

TEST_F(AppStartupTest, ServicesStartBeforeTheWindowNotificationsAreObserved) {
    StorageKeys.onboardingCompleted.write(true, *defaults);
    StorageKeys.analyticsConsentCompleted.write(true, *defaults);
    bool assistantOpenedDuringStart = true;
    auto environment = this->environment();
    environment.startGlobalShortcutMonitoring = [&] {
        base::NotificationCenter::defaultCenter().post("Mirelune.ShowOnboarding");
        assistantOpenedDuringStart = delegate->onboardingWindow() != nullptr;
    };
    delegate = std::make_unique<AppDelegate>(environment);
    delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(assistantOpenedDuringStart);
    base::NotificationCenter::defaultCenter().post("Mirelune.ShowOnboarding");
    EXPECT_NE(delegate->onboardingWindow(), nullptr);
}

TEST_F(AppStartupTest, AnsweringTheConsentStartsTheServicesOneTurnAfterItsWindowCloses) {
    StorageKeys.onboardingCompleted.write(true, *defaults);
    auto& delegate = launch();
    ASSERT_TRUE(views.completeConsent);
    const int activations = workspace.activationCount;
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *defaults);
    views.completeConsent();
    EXPECT_FALSE(delegate.analyticsConsentWindow()->isVisible());
    EXPECT_FALSE(servicesStarted());
    settle();
    EXPECT_EQ(delegate.analyticsConsentWindow(), nullptr);
    EXPECT_TRUE(servicesStarted());
    EXPECT_EQ(analytics.analyticsSwitches.back(), true);
    EXPECT_EQ(workspace.activationCount, activations);
}

TEST_F(AppStartupTest, FinishingTheAssistantLeadsToTheConsentOrStraightToTheServices) {
    for (const bool consentCompleted : {false, true}) {
        SCOPED_TRACE(consentCompleted ? "consent asked before" : "consent never asked");
        ShellFixture shell;
        StorageKeys.analyticsConsentCompleted.write(consentCompleted, *shell.defaults);
        auto& delegate = shell.launch();
        StorageKeys.onboardingCompleted.write(true, *shell.defaults);
        shell.views.setOnboardingPresented(true);
        EXPECT_TRUE(delegate.onboardingWindow()->isVisible());
        shell.views.setOnboardingPresented(false);
        shell.settle();
        EXPECT_EQ(delegate.onboardingWindow(), nullptr);
        EXPECT_EQ(delegate.analyticsConsentWindow() != nullptr, !consentCompleted);
        EXPECT_EQ(shell.servicesStarted(), consentCompleted);
    }
}

TEST_F(AppStartupTest, ClosingTheAssistantWithoutFinishingKeepsTheServicesStopped) {
    auto& delegate = launch();
    delegate.onboardingWindow()->close();
    views.setOnboardingPresented(false);
    settle();
    EXPECT_EQ(delegate.onboardingWindow(), nullptr);
    EXPECT_FALSE(servicesStarted());
}

TEST_F(AppStartupTest, ASecondCompletionOfTheAssistantStartsNothing) {
    StorageKeys.analyticsConsentCompleted.write(true, *defaults);
    launch();
    StorageKeys.onboardingCompleted.write(true, *defaults);
    views.setOnboardingPresented(false);
    settle();
    const auto afterFirst = calls;
    base::NotificationCenter::defaultCenter().post("Mirelune.ShowOnboarding");
    views.setOnboardingPresented(false);
    settle();
    EXPECT_EQ(calls, afterFirst);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadIfNeeded"), 1);
}

TEST_F(AppStartupTest, HiddenDockIconGivesTheAccessoryPolicyAndReopenDoesNothing) {
    struct Case {
        bool hideDockIcon;
        platform::ActivationPolicy policy;
        bool reopenAnswer;
    };
    for (const auto& c : {Case{true, platform::ActivationPolicy::accessory, false}, Case{false, platform::ActivationPolicy::regular, true}}) {
        SCOPED_TRACE(c.hideDockIcon);
        ShellFixture shell;
        StorageKeys.onboardingCompleted.write(true, *shell.defaults);
        StorageKeys.analyticsConsentCompleted.write(true, *shell.defaults);
        StorageKeys.hideDockIcon.write(c.hideDockIcon, *shell.defaults);
        auto& delegate = shell.launch();
        EXPECT_EQ(shell.workspace.policy, c.policy);
        EXPECT_EQ(delegate.applicationShouldHandleReopen(), c.reopenAnswer);
        shell.settle();
        EXPECT_EQ(delegate.mainWindow() != nullptr, c.reopenAnswer);
    }
}

TEST_F(AppStartupTest, APrivacyChangeBeforeTheServicesSetsBothSwitchesAndAppliesFullPrivacy) {
    launch();
    analytics.analyticsSwitches.clear();
    analytics.crashReportSwitches.clear();
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *defaults);
    base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged);
    EXPECT_EQ(analytics.analyticsSwitches, std::vector<bool>{true});
    EXPECT_EQ(analytics.crashReportSwitches, std::vector<bool>{true});
    settle();
    EXPECT_EQ(calls, (Strings{"configureDownloadSource", "applyFullPrivacyModeIfNeeded"}));
}

TEST_F(AppStartupTest, TerminationAlwaysFlushesTheUsageForced) {
    for (const bool started : {false, true}) {
        ShellFixture shell;
        StorageKeys.onboardingCompleted.write(started, *shell.defaults);
        StorageKeys.analyticsConsentCompleted.write(started, *shell.defaults);
        shell.launch().applicationWillTerminate();
        EXPECT_EQ(shell.calls.back(), "flushAnalytics(force)");
    }
}

TEST_F(AppStartupTest, ClosingTheLastWindowKeepsTheProgramRunning) {
    EXPECT_FALSE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    launch().onboardingWindow()->close();
    settle();
    EXPECT_FALSE(QCoreApplication::closingDown());
}

TEST_F(AppStartupTest, AFreshMachineGetsTheSystemRecogniserAndAStoredChoiceIsKept) {
    struct Case {
        std::optional<std::string> stored;
        std::string expected;
    };
    for (const auto& c : {Case{std::nullopt, "apple-speech"}, Case{"whisper-small", "whisper-small"}, Case{"", ""}}) {
        ShellFixture shell;
        if (c.stored) StorageKeys.transcriptionSelectedModel.write(*c.stored, *shell.defaults);
        shell.launch();
        EXPECT_EQ(StorageKeys.transcriptionSelectedModel.read(*shell.defaults), c.expected);
    }
}

}  // namespace
