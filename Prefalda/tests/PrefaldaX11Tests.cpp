/*
 * Runs permission backends and the onboarding widgets against an X server, with clicks sent
 * through the test display. The first test checks the backends alone; the other two make a view,
 * put a widget on it and follow a click through to the view's state. A click takes effect only
 * after events have gone round, so its results are awaited with settles(). The view is declared
 * before its widget in each test, so the widget, which refers to it, is destroyed first.
 */
#include <prefalda/OnboardingView.h>
#include <prefalda/OnboardingWidget.h>
#include <prefalda/PermissionRowWidget.h>
#include <prefalda/PermissionServices.h>
#include <prefalda/PermissionsOverviewWidget.h>
#include <prefalda/testing/FakePrefaldaModel.h>
#include <prefalda/testing/ScriptedPermissionServices.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/Accessibility.h>
#include <platform/MicrophoneSource.h>
#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <gtest/gtest.h>

#include <QPushButton>

#include <memory>
#include <optional>

namespace {

using namespace prefalda;
using platform::ui::testing::X11TestDisplay;

// Accessibility trust here means that the X server offers the XTEST extension, so the second
// server is started with it disabled. The scopes end the first server before the second starts.
TEST(PermissionBackendsIntegrationTest, TrustFollowsXtestAndTheOtherTwoAreAuthorised) {
    {
        platform::testing::PrivateXServer server;
        EXPECT_TRUE(platform::makeX11Accessibility()->isProcessTrusted());
    }
    {
        platform::testing::PrivateXServer server("640x480x24", false, {"-extension", "XTEST"});
        EXPECT_FALSE(platform::makeX11Accessibility()->isProcessTrusted());
    }
    auto microphone = platform::MicrophoneSource::makeDefault();
    EXPECT_EQ(permissionStatus(microphone->authorizationStatus()), PermissionStatus::granted);
    EXPECT_TRUE(microphone->requestAccess());
    EXPECT_EQ(permissionStatus(platform::SystemSpeechRecognizer::authorizationStatus()), PermissionStatus::granted);
    std::optional<platform::SpeechRecognizerAuthorizationStatus> answer;
    platform::SystemSpeechRecognizer::requestAuthorization([&](platform::SpeechRecognizerAuthorizationStatus status) { answer = status; });
    // No event loop runs between the request and this check, so the callback must be called before
    // requestAuthorization() returns.
    EXPECT_EQ(answer, platform::SpeechRecognizerAuthorizationStatus::authorized);
}

class OnboardingOnXServer : public ::testing::Test {
protected:
    std::unique_ptr<OnboardingView> makeView() {
        return std::make_unique<OnboardingView>(model, platform::ui::Binding<bool>::over(isPresented), nullptr, *defaults);
    }

    // Members are built in this order and destroyed in reverse, so the display is there before the
    // model and the defaults and outlasts them. The tests keep the view in a local variable, which
    // is gone before any member.
    X11TestDisplay display;
    prefalda::testing::FakePrefaldaModel model;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    bool isPresented = true;
};

MIRELUNE_OWN_PROCESS_TEST_F(OnboardingIntegrationTest, OnboardingOnXServer, OnTheRealBackendsContinueIsOpenFromTheStart) {
    // No scripted services are used in this test; the view must find accessibility granted through
    // the server's XTEST, which leaves continue open without any request.
    PermissionServices::install(std::nullopt);
    auto view = makeView();
    OnboardingWidget widget(*view);
    widget.show();
    ASSERT_TRUE(X11TestDisplay::shown(widget));
    EXPECT_TRUE(view->isAccessibilityGranted());
    EXPECT_TRUE(widget.continueButton()->isEnabled());

    X11TestDisplay::click(*widget.continueButton(), widget.continueButton()->rect().center());
    ASSERT_TRUE(X11TestDisplay::settles([&] { return view->currentStep() == OnboardingStep::pairSiriRemote; }));
    ASSERT_TRUE(X11TestDisplay::settles([&] { return widget.backButton()->isVisible(); }));
    // The condition is never true, so this simply lets events run for 200 ms, and its result is
    // ignored. It keeps the two clicks apart instead of sending the second the moment the back
    // button becomes visible.
    X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(200));
    X11TestDisplay::click(*widget.backButton(), widget.backButton()->rect().center());
    EXPECT_TRUE(X11TestDisplay::settles([&] { return view->currentStep() == OnboardingStep::welcome; }));
    widget.hide();
    PermissionServices::install(std::nullopt);
}

MIRELUNE_OWN_PROCESS_TEST_F(OnboardingIntegrationTest, OnboardingOnXServer, ARequestButtonAsksOnce) {
    // Created before the view, so that the view works with the scripted services from its first
    // status read.
    prefalda::testing::ScriptedPermissionServices services;
    services.microphone->setAuthorization(platform::MicrophoneAuthorization::notDetermined);
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::notDetermined; });
    auto view = makeView();
    OnboardingWidget widget(*view);
    widget.show();
    ASSERT_TRUE(X11TestDisplay::shown(widget));
    // Row 1 is the microphone. Its grant button is visible because the status is notDetermined and
    // a request is on offer.
    QPushButton* allow = widget.permissions()->rows().at(1)->grantButton();
    ASSERT_TRUE(allow->isVisible());
    // The model must already say granted when the click comes, since the status shown after the
    // answer is read from it and not from the answer.
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::granted; });
    X11TestDisplay::click(*allow, allow->rect().center());
    ASSERT_TRUE(X11TestDisplay::settles([&] { return view->microphoneStatus() == PermissionStatus::granted; }));
    EXPECT_EQ(services.microphone->accessRequestCount(), 1);
    // The button is looked up anew, so the check does not rely on the earlier pointer still
    // belonging to the row.
    EXPECT_TRUE(X11TestDisplay::settles([&] { return !widget.permissions()->rows().at(1)->grantButton()->isVisible(); }));
    widget.hide();
}

}  // namespace
