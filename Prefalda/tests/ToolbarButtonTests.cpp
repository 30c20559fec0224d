#include "NotificationSpy.h"
#include "OnboardingFixture.h"

#include "Screenshot.h"

#include <prefalda/MirelunePermissionGuidance.h>
#include <prefalda/PermissionRowWidget.h>
#include <prefalda/PermissionsOverviewWidget.h>
#include <prefalda/PermissionsSheet.h>
#include <prefalda/ReviewPermissionsToolbarButton.h>
#include <prefalda/SetupAssistantToolbarButton.h>

#include <base/Localizer.h>

#include <QDialog>
#include <QGuiApplication>
#include <QTest>

namespace {

using namespace prefalda;
using platform::Duration;
using platform::MicrophoneAuthorization;
using platform::SpeechRecognizerAuthorizationStatus;
using Strings = std::vector<std::string>;

std::string sheetText(std::string_view key) { return base::Localizer::string("Prefalda", key); }

class ToolbarButtonTest : public prefalda::testing::OnboardingFixture {
protected:
    static void becomeActive() { Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); }
};

TEST_F(ToolbarButtonTest, SheetRowsFollowTheStatuses) {
    using S = SpeechRecognizerAuthorizationStatus;
    struct Case {
        MicrophoneAuthorization microphone;
        S speech;
        const char* microphoneBody;
        const char* speechBody;
        PermissionAction microphonePrimary, microphoneSecondary, speechPrimary, speechSecondary;
    };
    using enum PermissionAction;
    const Case cases[] = {
        {MicrophoneAuthorization::notDetermined, S::notDetermined, "Onboarding.PermissionsMicrophoneRequiredBody",
         "Onboarding.PermissionsSpeechRecognitionRequiredBody", request, none, request, none},
        {MicrophoneAuthorization::authorized, S::authorized, "Onboarding.PermissionsMicrophoneGrantedBody",
         "Onboarding.PermissionsSpeechRecognitionGrantedBody", none, none, none, none},
        {MicrophoneAuthorization::restricted, S::restricted, "Onboarding.PermissionsMicrophoneDeniedBody",
         "Onboarding.PermissionsSpeechRecognitionDeniedBody", request, openSettings, request, openSettings},
        {MicrophoneAuthorization::denied, S::denied, "Onboarding.PermissionsMicrophoneDeniedBody",
         "Onboarding.PermissionsSpeechRecognitionDeniedBody", request, openSettings, request, openSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.microphoneBody);
        services.microphone->setAuthorization(c.microphone);
        services.speech->setAuthorization(c.speech);
        PermissionsSheet sheet;
        sheet.appear();
        const auto rows = sheet.rowStates();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].id, PermissionKind::microphone);
        EXPECT_EQ(rows[1].id, PermissionKind::speechRecognition);
        EXPECT_EQ(rows[0].body, sheetText(c.microphoneBody));
        EXPECT_EQ(rows[1].body, sheetText(c.speechBody));
        EXPECT_EQ(rows[0].primaryAction, c.microphonePrimary);
        EXPECT_EQ(rows[0].secondaryAction, c.microphoneSecondary);
        EXPECT_EQ(rows[1].primaryAction, c.speechPrimary);
        EXPECT_EQ(rows[1].secondaryAction, c.speechSecondary);
        sheet.disappear();
    }
}

TEST_F(ToolbarButtonTest, TheSheetRefreshesOnShowingEverySecondAndOnActivation) {
    services.microphone->setAuthorization(MicrophoneAuthorization::authorized);
    PermissionsSheet sheet;
    EXPECT_EQ(sheet.microphoneStatus(), PermissionStatus::notDetermined) << "corrected by the first refresh";
    sheet.appear();
    EXPECT_EQ(sheet.microphoneStatus(), PermissionStatus::granted);
    services.microphone->setAuthorization(MicrophoneAuthorization::denied);
    scheduler.advance(Duration(0.9));
    EXPECT_EQ(sheet.microphoneStatus(), PermissionStatus::granted);
    scheduler.advance(Duration(0.1));
    EXPECT_EQ(sheet.microphoneStatus(), PermissionStatus::denied);
    services.speech->setAuthorization(SpeechRecognizerAuthorizationStatus::denied);
    becomeActive();
    EXPECT_EQ(sheet.speechStatus(), SpeechRecognizerAuthorizationStatus::denied);
    sheet.disappear();
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST_F(ToolbarButtonTest, RequestsAreSingleFlight) {
    services.microphone->setAuthorization(MicrophoneAuthorization::notDetermined);
    services.microphone->holdAccessAnswers(true);
    services.microphone->answerAccessRequests(false);
    PermissionsSheet sheet;
    sheet.appear();
    sheet.handleAction(PermissionKind::microphone, false);
    sheet.handleAction(PermissionKind::microphone, false);
    EXPECT_TRUE(sheet.isRequestingMicrophone());
    EXPECT_TRUE(sheet.rowStates()[0].isRequesting);
    services.microphone->holdAccessAnswers(false);
    ASSERT_TRUE(settles([&] { return !sheet.isRequestingMicrophone(); }));
    EXPECT_EQ(services.microphone->accessRequestCount(), 1);
    EXPECT_EQ(sheet.microphoneStatus(), PermissionStatus::denied);
    EXPECT_EQ(sheet.rowStates()[0].secondaryAction, PermissionAction::openSettings);
    ASSERT_EQ(services.presenter->requests.size(), 1u) << "a refusal brings up the microphone guidance";
    EXPECT_EQ(services.presenter->requests[0].pane, PrivacyPane::microphone);

    services.speech->setAuthorization(SpeechRecognizerAuthorizationStatus::notDetermined);
    services.speech->answerAuthorizationRequests(SpeechRecognizerAuthorizationStatus::authorized);
    sheet.handleAction(PermissionKind::speechRecognition, false);
    sheet.handleAction(PermissionKind::speechRecognition, false);
    EXPECT_TRUE(sheet.isRequestingSpeech());
    ASSERT_TRUE(settles([&] { return !sheet.isRequestingSpeech(); })) << "the answer comes from another thread";
    EXPECT_EQ(services.speech->authorizationRequestCount(), 1);
    EXPECT_EQ(sheet.speechStatus(), SpeechRecognizerAuthorizationStatus::authorized);

    sheet.handleAction(PermissionKind::microphone, true);
    EXPECT_EQ(services.presenter->requests.size(), 2u);
    sheet.handleAction(PermissionKind::speechRecognition, true);
    EXPECT_EQ(services.workspace.openedURLs, (Strings{MirelunePermissionGuidance::speechRecognitionSettingsURL}));
    sheet.disappear();
}

TEST_F(ToolbarButtonTest, TheReviewButtonOpensAFreshSheetEachTime) {
    QWidget window;
    window.resize(700, 500);
    ReviewPermissionsToolbarButton button(&window);
    window.show();
    services.microphone->setAuthorization(MicrophoneAuthorization::notDetermined);
    services.microphone->holdAccessAnswers(true);
    button.click();
    ASSERT_TRUE(button.isPresented());
    EXPECT_EQ(button.sheetWindow()->size(), ReviewPermissionsToolbarButton::sheetSize);
    EXPECT_EQ(button.sheetWindow()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(button.sheetWindow()->parentWidget(), &window);
    ASSERT_EQ(button.sheetCards()->rows().size(), 2u);
    prefalda::testing::settledScreenshot(*button.sheetWindow(), "review-sheet");

    button.sheet()->handleAction(PermissionKind::microphone, false);
    EXPECT_TRUE(button.sheet()->isRequestingMicrophone());
    QTest::keyClick(button.sheetWindow(), Qt::Key_Escape);
    EXPECT_FALSE(button.isPresented());
    services.microphone->holdAccessAnswers(false);
    settles([&] { return services.microphone->accessRequestCount() == 1; });
    settles([] { return false; }, std::chrono::seconds(5));

    button.click();
    ASSERT_TRUE(button.isPresented());
    EXPECT_FALSE(button.sheet()->isRequestingMicrophone()) << "no request flag survives";
    button.dismiss();
}

TEST_F(ToolbarButtonTest, SetupIsCompleteWithWhatTheAssistantCallsRequiredInOrder) {
    struct Case {
        const char* name;
        bool remote, trusted, profile, driver;
        bool complete;
        Strings reads;
    };
    const Case cases[] = {
        {"all of them", true, true, true, true, true, {"connectedDevice"}},
        {"no remote", false, true, true, true, false, {"connectedDevice"}},
        {"no trust", true, false, true, true, false, {"connectedDevice"}},
        // Linux never reports the logging profile installed; it is no part of the setup here.
        {"no profile", true, true, false, true, true, {"connectedDevice"}},
        // The assistant offers the virtual microphone as optional.
        {"no driver", true, true, true, false, true, {"connectedDevice"}},
        {"neither optional install", true, true, false, false, true, {"connectedDevice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](auto& values) {
            values.connectedDevice = c.remote ? std::optional(keelbase::RemoteDeviceInfo{"Remote", 80}) : std::nullopt;
            values.isBluetoothProfileInstalled = c.profile;
            values.isAudioDriverInstalled = c.driver;
        });
        model.clearCalls();
        EXPECT_EQ(SetupAssistantToolbarButton::isSetupComplete(model, c.trusted), c.complete);
        EXPECT_EQ(model.calls(), c.reads);
    }
}

TEST_F(ToolbarButtonTest, TheSetupButtonReReadsTrustOnlyOnActivationAndPostsOncePerTap) {
    model.script([](auto& values) {
        values.connectedDevice = keelbase::RemoteDeviceInfo{"Remote", 80};
        values.isAudioDriverInstalled = true;
    });
    services.accessibility->trusted = false;
    SetupAssistantToolbarButton button(model);
    EXPECT_FALSE(button.showsComplete());
    services.accessibility->trusted = true;
    model.script([](auto&) {});
    EXPECT_FALSE(button.showsComplete()) << "trust is not read at a redraw";
    becomeActive();
    EXPECT_TRUE(button.showsComplete());
    model.script([](auto& values) { values.connectedDevice.reset(); });
    EXPECT_FALSE(button.showsComplete()) << "the model's facts are read at every redraw";

    prefalda::testing::NotificationSpy spy({SetupAssistantToolbarButton::showOnboardingNotification});
    button.click();
    button.click();
    EXPECT_EQ(spy.posts, (Strings{"Mirelune.ShowOnboarding", "Mirelune.ShowOnboarding"}));
    button.resize(button.sizeHint());
    prefalda::testing::settledScreenshot(button, "setup-assistant-button-incomplete");
    ReviewPermissionsToolbarButton review;
    review.resize(review.sizeHint());
    prefalda::testing::settledScreenshot(review, "review-permissions-button");
}

}  // namespace
