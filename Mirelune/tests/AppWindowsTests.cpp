#include "ShellFixture.h"

#include <mirelunesettings/SettingsViewModel.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquill/WindowRole.h>
#include <prefalda/testing/FakePrefaldaModel.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <sonatrasettings/testing/FakeSonatraSettingsModel.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QApplication>

namespace {

using namespace mirelune;
using keelbase::SettingsDeepLink;
using mirelune::testing::ShellFixture;
using mirelunestorage::StorageKeys;
using Strings = std::vector<std::string>;

class AppWindowsTest : public ::testing::Test, protected ShellFixture {
protected:
    AppWindowsTest() {
        StorageKeys.onboardingCompleted.write(true, *defaults);
        StorageKeys.analyticsConsentCompleted.write(true, *defaults);
    }

    Strings sections;
    base::ObserverRegistration sectionObserver{
        base::NotificationCenter::defaultCenter(),
        base::NotificationCenter::defaultCenter().addObserver(padquill::mireluneOpenSettingsSection, [this](const base::Notification& n) {
            sections.push_back(n.userInfo ? n.userInfo->at(keelbase::settingsDeepLinkUserInfoKey).get<std::string>() : "");
        })};
};

TEST_F(AppWindowsTest, TheSettingsWindowIsRaisedAtTheRequestedSectionAndNeverDoubled) {
    auto& delegate = launch();
    delegate.showMainWindow(SettingsDeepLink::general);
    QWidget* window = delegate.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(980, 700));
    EXPECT_EQ(window->minimumSize(), QSize(900, 560));
    EXPECT_TRUE(sections.empty());

    delegate.showMainWindow(SettingsDeepLink::siriRemote);
    window->close();
    EXPECT_FALSE(window->isVisible());
    settle();
    EXPECT_EQ(delegate.mainWindow(), window);
    delegate.showMainWindow(SettingsDeepLink::tappelin);
    delegate.showMainWindow(SettingsDeepLink::general);
    EXPECT_EQ(delegate.mainWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(sections, (Strings{"siriRemote", "tappelin", "general"}));
    EXPECT_EQ(views.made, (Strings{"root", "settings(general)"}));
}

TEST_F(AppWindowsTest, ASmallSettingsWindowIsRepairedAndALargeOneKept) {
    struct Case {
        QSize before;
        QSize after;
    };
    auto& delegate = launch();
    delegate.showMainWindow(SettingsDeepLink::general);
    QWidget& window = *delegate.mainWindow();
    window.setMinimumSize(0, 0);
    for (const auto& c : {Case{{700, 400}, {980, 700}}, Case{{899, 700}, {980, 700}}, Case{{1200, 559}, {980, 700}},
                          Case{{1200, 800}, {1200, 800}}, Case{{900, 560}, {900, 560}}}) {
        window.resize(c.before);
        const QPoint origin = window.pos();
        AppDelegate::repairMainWindowFrameIfNeeded(window);
        EXPECT_EQ(window.size(), c.after) << c.before.width() << " x " << c.before.height();
        EXPECT_EQ(window.pos(), origin);
    }
}

TEST_F(AppWindowsTest, TheSettingsTitleIsTheDisplayNameElseTheNameElseMirelune) {
    struct Case {
        padquill::ApplicationNames names;
        const char* title;
    };
    for (const auto& c : {Case{{"Mirelune Beta", "Mirelune"}, "Mirelune Beta"}, Case{{"", "mirelune-dev"}, "mirelune-dev"},
                          Case{{"", ""}, "Mirelune"}}) {
        ShellFixture shell;
        shell.names = c.names;
        shell.launch().showMainWindow(SettingsDeepLink::general);
        EXPECT_EQ(shell.delegate->mainWindow()->windowTitle().toStdString(), c.title);
    }
}

// The frame, decorations included, is what covers the visible height (offscreen windows have a
// frame of their own).
TEST_F(AppWindowsTest, TheSpeechDebuggersFrameSpansTheVisibleHeightOfTheMainScreen) {
    struct Case {
        std::vector<platform::Rect> visible;
        QRect expected;
    };
    const Case cases[] = {
        {{platform::Rect{{0, 30}, {600, 770}}}, QRect(0, 30, 600, 770)},
        {{platform::Rect{{100, 0}, {1920, 1050}}, platform::Rect{{2020, 0}, {600, 400}}}, QRect(100 + 960 - 340, 0, 680, 1050)},
        {{}, QRect(450 - 340, 0, 680, 720)},
    };
    for (const auto& c : cases) {
        ShellFixture shell;
        shell.displays.setFrames(c.visible, c.visible);
        shell.launch().showSonatraDebugger();
        settle();
        QWidget& window = *shell.delegate->sonatraDebuggerWindow();
        EXPECT_EQ(window.frameGeometry(), c.expected);
        EXPECT_TRUE(window.frameGeometry().contains(window.geometry())) << "the client area lies inside the frame";
    }
}

TEST_F(AppWindowsTest, TheConsentWindowTakesItsFittedSizeWithinItsMinimum) {
    struct Case {
        QSize fits;
        QSize window;
    };
    for (const auto& c : {Case{{300, 150}, {440, 200}}, Case{{460, 320}, {460, 320}}, Case{{700, 250}, {480, 250}}}) {
        ShellFixture shell;
        StorageKeys.onboardingCompleted.write(true, *shell.defaults);
        shell.views.consentSize = c.fits;
        QWidget* window = shell.launch().analyticsConsentWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), c.window);
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the consent window stays until it is answered";
    }
}

TEST_F(AppWindowsTest, DebuggerAndAcknowledgementScreensAreReportedAtEveryRequest) {
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *defaults);
    auto& delegate = launch();
    for (int request = 0; request < 2; ++request) {
        delegate.showSonatraDebugger();
        delegate.showAIProviderModelDebugger();
        delegate.showAcknowledgements();
        delegate.showMainWindow(SettingsDeepLink::general);
    }
    EXPECT_EQ(analytics.screens(), (Strings{"speech_recognition_debugger", "ai_provider_model_debugger", "acknowledgments",
                                            "speech_recognition_debugger", "ai_provider_model_debugger", "acknowledgments"}));
    EXPECT_EQ(views.made, (Strings{"root", "sonatraDebugger", "aiProviderModelDebugger", "acknowledgments", "settings(general)"}));
    views.settingsScreenViewed("settings_general");
    EXPECT_EQ(std::get<std::string>(analytics.events.back().parameters.at("screen_class")), "SettingsView");
}

TEST_F(AppWindowsTest, ASecondAssistantRequestOnlyRaisesIt) {
    StorageKeys.onboardingCompleted.write(false, *defaults);
    auto& delegate = launch();
    QWidget* assistant = delegate.onboardingWindow();
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->windowTitle(), "Mirelune Setup Assistant");
    EXPECT_EQ(assistant->size(), QSize(900, 820));
    EXPECT_EQ(assistant->minimumSize(), QSize(820, 640));
    const int activations = workspace.activationCount;
    base::NotificationCenter::defaultCenter().post("Mirelune.ShowOnboarding");
    EXPECT_EQ(delegate.onboardingWindow(), assistant);
    EXPECT_EQ(workspace.activationCount, activations + 1);
    EXPECT_EQ(std::count(views.made.begin(), views.made.end(), "onboarding"), 1);
}

TEST_F(AppWindowsTest, AClosedWindowIsRebuiltOnTheNextRequest) {
    auto& delegate = launch();
    for (const auto& [notification, field] : std::vector<std::pair<const char*, QWidget* (AppDelegate::*)() const>>{
             {"Mirelune.ShowSonatraDebugger", &AppDelegate::sonatraDebuggerWindow},
             {"Mirelune.ShowAIProviderModelDebugger", &AppDelegate::aiProviderModelDebuggerWindow},
             {"Mirelune.ShowAcknowledgements", &AppDelegate::acknowledgmentsWindow},
             {"Mirelune.ShowOnboarding", &AppDelegate::onboardingWindow}}) {
        SCOPED_TRACE(notification);
        base::NotificationCenter::defaultCenter().post(notification);
        QPointer<QWidget> first = (delegate.*field)();
        ASSERT_NE(first, nullptr);
        first->close();
        EXPECT_EQ((delegate.*field)(), first) << "cleared one turn later";
        settle();
        EXPECT_EQ((delegate.*field)(), nullptr);
        EXPECT_EQ(first, nullptr);
        base::NotificationCenter::defaultCenter().post(notification);
        EXPECT_NE((delegate.*field)(), nullptr);
    }
}

// The settings window's debugger button and the AI providers page's option-click post what the
// delegate answers.
TEST_F(AppWindowsTest, TheSettingsDebuggerButtonAndTheProvidersOptionClickOpenTheDebuggers) {
    auto& delegate = launch();
    prefalda::testing::FakePrefaldaModel settingsModel;
    mirelunesettings::SettingsViewModel settings(settingsModel, SettingsDeepLink::general, {}, *defaults);
    settings.select(mirelunesettings::SettingsSection::dictation);
    ASSERT_TRUE(settings.showsDebuggerButton());
    settings.showDebugger();
    EXPECT_NE(delegate.sonatraDebuggerWindow(), nullptr);

    sonatrasettings::testing::FakeSonatraSettingsModel voiceModel(*defaults);
    sonatrasettings::AIProvidersSettingsPageModel providers(voiceModel, sonatrasettings::SonatraSettingsContainerState::make(),
                                                            *defaults);
    providers.setOptionKeyPressed(true);
    providers.refreshButtonClicked("openai");
    EXPECT_NE(delegate.aiProviderModelDebuggerWindow(), nullptr);
    EXPECT_EQ(views.made, (Strings{"root", "sonatraDebugger", "aiProviderModelDebugger"}));
}

TEST_F(AppWindowsTest, EveryWindowButSettingsCarriesItsRoleAndTheSettingsWindowIsFoundAmongThem) {
    StorageKeys.analyticsConsentCompleted.write(false, *defaults);
    auto& delegate = launch();
    base::NotificationCenter::defaultCenter().post(padquill::mireluneOpenMainWindow, base::Json{{"SettingsDeepLink", "siriRemote"}});
    delegate.showOnboarding();
    delegate.showAcknowledgements();
    delegate.showSonatraDebugger();
    const auto role = [](QWidget* window) { return window->property(padquill::windowRoleProperty).toString().toStdString(); };
    EXPECT_EQ(role(delegate.mainWindow()), "");
    EXPECT_EQ(role(delegate.onboardingWindow()), padquill::WindowRole::setupAssistant);
    EXPECT_EQ(role(delegate.acknowledgmentsWindow()), padquill::WindowRole::acknowledgements);
    EXPECT_EQ(role(delegate.sonatraDebuggerWindow()), padquill::WindowRole::pipelineDebugger);
    EXPECT_EQ(role(delegate.analyticsConsentWindow()), padquill::WindowRole::analyticsConsent);
    EXPECT_EQ(views.made, (Strings{"root", "consent", "settings(siriRemote)", "onboarding", "acknowledgments", "sonatraDebugger"}));
    EXPECT_EQ(padquill::SettingsWindowHelpers::settingsWindow(), delegate.mainWindow());
    delegate.mainWindow()->hide();
    padquill::SettingsWindowHelpers::openSettingsWindow();
    settle();
    EXPECT_TRUE(delegate.mainWindow()->isVisible());
    EXPECT_EQ(std::count_if(views.made.begin(), views.made.end(), [](const auto& m) { return m.starts_with("settings"); }), 1);
}

}  // namespace
