/*
 * Checks the onboarding widgets against the assistant they draw: permission cards on their own,
 * then the whole window through clicks, key presses and screenshots. A click or key goes through
 * the widget to the OnboardingView, whose changes come back as visible buttons, labels and
 * progress. The tests never call appear themselves; they show the widget and let the manual clock
 * run the polls and the animations. Since statuses are polled, a changed service or model needs
 * one second of that clock before the window follows.
 */
#include "OnboardingFixture.h"

#include <prefalda/OnboardingProgressBar.h>
#include <prefalda/OnboardingWidget.h>
#include <prefalda/PermissionRowWidget.h>
#include <prefalda/PermissionsOverviewWidget.h>

#include <mirelunestorage/StorageKeys.h>
#include <platform/testing/Testing.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace prefalda;
using platform::Duration;
using platform::MicrophoneAuthorization;
using platform::SpeechRecognizerAuthorizationStatus;

class OnboardingWidgetUiTest : public prefalda::testing::OnboardingFixture {};

// Builds a microphone card in which just the status, the two actions and the requesting flag vary.
// The texts are fixed, so the tests can compare against literals; the secondary action has an
// empty label.
PermissionRowState rowState(PermissionKind kind, PermissionStatus status, PermissionAction primary, PermissionAction secondary,
                            bool requesting = false) {
    return {kind, "mic.fill", "Microphone", "Lets Mirelune hear you.", status, "Allow", primary, "", secondary, requesting};
}

TEST_F(OnboardingWidgetUiTest, CardsShowTheirTrailingElementAndDescribeThemselves) {
    using enum PermissionAction;
    struct Case {
        PermissionRowState state;
        PermissionTrailingContent trailing;
        const char* description;
    };
    // The status alone does not decide the trailing element. Not determined gives a badge without
    // an action but a button with request, while denied keeps its badge although request is set.
    // Restricted with openSettings shows the settings button, yet is still described as "Denied",
    // so the spoken text follows the status and not the element.
    const Case cases[] = {
        {rowState(PermissionKind::microphone, PermissionStatus::granted, none, none), PermissionTrailingContent::grantedBadge, "Granted"},
        {rowState(PermissionKind::microphone, PermissionStatus::notDetermined, none, none), PermissionTrailingContent::requiredBadge,
         "Required"},
        {rowState(PermissionKind::microphone, PermissionStatus::notDetermined, request, none), PermissionTrailingContent::grantButton,
         "Required"},
        {rowState(PermissionKind::microphone, PermissionStatus::denied, request, none), PermissionTrailingContent::deniedBadge, "Denied"},
        {rowState(PermissionKind::microphone, PermissionStatus::restricted, request, openSettings), PermissionTrailingContent::settingsButton,
         "Denied"},
    };
    for (const Case& c : cases) {
        PermissionRowWidget row({c.state, false, {}, {}});
        row.resize(600, 80);
        row.show();
        EXPECT_EQ(row.accessibleName(), "Microphone");
        EXPECT_EQ(row.accessibleDescription(), c.description);
        // isVisible is true just when the parents are shown too, which is why the row is shown
        // before these checks.
        EXPECT_EQ(row.grantButton()->isVisible(), c.trailing == PermissionTrailingContent::grantButton);
        EXPECT_EQ(row.settingsButton()->isVisible(), c.trailing == PermissionTrailingContent::settingsButton);
        // Badge and buttons exclude one another: badge() gives null exactly when one of the two
        // buttons takes the trailing place.
        EXPECT_EQ(row.badge() != nullptr, c.trailing != PermissionTrailingContent::grantButton &&
                                              c.trailing != PermissionTrailingContent::settingsButton);
        // Empty callbacks: a click does nothing.
        row.grantButton()->click();
        row.settingsButton()->click();
    }
    // A running request keeps the button in place but disables it, so a second click cannot start
    // another request.
    PermissionRowWidget busy({rowState(PermissionKind::microphone, PermissionStatus::notDetermined, request, none, true), true, {}, {}});
    EXPECT_FALSE(busy.grantButton()->isEnabled());
    EXPECT_EQ(busy.grantButton()->text(), "Requesting…");
}

TEST_F(OnboardingWidgetUiTest, TrailingChangeScalesAndFadesOnTheSpring) {
    PermissionRowWidget row({rowState(PermissionKind::microphone, PermissionStatus::notDetermined, PermissionAction::request,
                                      PermissionAction::none),
                             true, {}, {}});
    // A card's first content is there at once; the animation belongs to later changes.
    EXPECT_EQ(row.trailingPresence(), 1);
    // Granted replaces the button by a badge, so the new element starts from 0 and grows as the
    // clock advances. A change that kept the same trailing element is not covered here.
    row.setView({rowState(PermissionKind::microphone, PermissionStatus::granted, PermissionAction::none, PermissionAction::none), true, {}, {}});
    EXPECT_EQ(row.trailingPresence(), 0);
    scheduler.advance(Duration(0.1));
    EXPECT_GT(row.trailingPresence(), 0);
    scheduler.advance(Duration(2));
    // A spring approaches its end value without having to hit it exactly, hence the tolerance
    // after two seconds.
    EXPECT_NEAR(row.trailingPresence(), 1, 1e-3);
}

TEST_F(OnboardingWidgetUiTest, FrameFollowsTheStepAndTheGate) {
    // The fixture grants everything, so this one missing permission is what keeps Continue shut
    // until it is given back below.
    services.accessibility->trusted = false;
    auto view = makeView();
    OnboardingWidget widget(*view);
    auto* remote = new QLabel("remote section");
    widget.setWelcomeRemoteSection(remote);
    auto* pairing = new QLabel("pairing");
    widget.setPairingContent(pairing);
    auto* finished = new QLabel("finished");
    widget.setFinishedContent(finished);
    widget.resize(900, 820);
    widget.show();
    // The minimum stays below the 900 by 820 set above, so the resize is not what is measured
    // here.
    EXPECT_EQ(widget.minimumSize(), QSize(820, 640));

    EXPECT_EQ(widget.titleLabel()->text(), "Welcome to Mirelune");
    EXPECT_TRUE(widget.subtitleLabel()->isVisible());
    EXPECT_FALSE(widget.backButton()->isVisible());
    EXPECT_FALSE(widget.continueButton()->isEnabled());
    EXPECT_FALSE(widget.finishButton()->isVisible());
    EXPECT_TRUE(remote->isVisible());
    EXPECT_EQ(widget.progressBar()->filled(), 1);
    ASSERT_EQ(widget.permissions()->rows().size(), 3u);
    EXPECT_EQ(widget.permissions()->titleLabel()->text().toStdString(),
              "Mirelune needs three permissions to turn your remote into a controller and a voice front end.");

    // The request rebuilds the rows from inside the button's own callback.
    services.microphone->setAuthorization(MicrophoneAuthorization::denied);
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::denied; });
    // The fixture starts with the microphone granted. One poll carries the denied status into the
    // view before the button is clicked, so the request runs against a microphone that is not
    // granted.
    scheduler.advance(Duration(1));
    widget.permissions()->rows().at(1)->grantButton()->click();
    ASSERT_TRUE(settles([&] { return view->errorMessage().has_value(); }));
    EXPECT_TRUE(widget.errorBanner()->isVisible());
    // The rows are asked for again because the request has rebuilt them; a pointer taken before
    // the click could refer to a deleted row.
    EXPECT_TRUE(widget.permissions()->rows().at(1)->settingsButton()->isVisible());
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::granted; });

    services.accessibility->trusted = true;
    // The microphone and accessibility are both restored by now, and this single poll brings in
    // the two changes that open Continue.
    scheduler.advance(Duration(1));
    EXPECT_TRUE(widget.continueButton()->isEnabled());
    widget.continueButton()->click();
    EXPECT_EQ(view->currentStep(), OnboardingStep::pairSiriRemote);
    EXPECT_TRUE(pairing->isVisible());
    // The frame gives way to the content step by step: the subtitle goes on pairing, the title too
    // on finished, where Finish also takes the place of Continue.
    EXPECT_FALSE(widget.subtitleLabel()->isVisible());
    EXPECT_TRUE(widget.backButton()->isVisible());
    EXPECT_EQ(widget.progressBar()->filled(), 2);
    widget.continueButton()->click();
    EXPECT_TRUE(finished->isVisible());
    EXPECT_FALSE(widget.titleLabel()->isVisible());
    EXPECT_TRUE(widget.finishButton()->isVisible());
    EXPECT_FALSE(widget.continueButton()->isVisible());
    EXPECT_EQ(widget.progressBar()->filled(), 3);
    widget.finishButton()->click();
    EXPECT_EQ(presentedWrites, std::vector<bool>{false});

    widget.hide();
    // Moving on to finished has already stopped the scan. If hiding the widget started anything,
    // that would be the last call instead.
    EXPECT_EQ(model.calls(true).back(), "stopBluetoothScan");
}

// Return presses Continue, then Finish, wherever the focus is; not while Continue is shut.
TEST_F(OnboardingWidgetUiTest, ReturnPressesTheStepsMainButton) {
    services.accessibility->trusted = false;
    auto view = makeView();
    OnboardingWidget widget(*view);
    widget.resize(900, 820);
    widget.show();
    // The key is sent to the window itself, so no button needs the focus. A shut Continue must
    // swallow the press without moving the step.
    QTest::keyClick(&widget, Qt::Key_Return);
    EXPECT_EQ(view->currentStep(), OnboardingStep::welcome) << "Continue is shut until the permissions are granted";

    services.accessibility->trusted = true;
    scheduler.advance(Duration(1));
    QTest::keyClick(&widget, Qt::Key_Return);
    EXPECT_EQ(view->currentStep(), OnboardingStep::pairSiriRemote);
    widget.backButton()->setFocus();
    // Key_Enter is the keypad key, so both Return keys are covered. If the focused back button
    // acted on it, the step would fall back to welcome; reaching finished shows that Continue was
    // pressed instead.
    QTest::keyClick(widget.backButton(), Qt::Key_Enter);
    EXPECT_EQ(view->currentStep(), OnboardingStep::finished) << "a focused button passes Return on";
    QTest::keyClick(&widget, Qt::Key_Return);
    EXPECT_EQ(presentedWrites, std::vector<bool>{false});
}

TEST_F(OnboardingWidgetUiTest, Screenshots) {
    struct Shot {
        const char* name;
        const char* theme;
        bool trusted;
        MicrophoneAuthorization microphone;
        // The status the model reports is set apart from the service's own authorization; in each
        // shot the two agree.
        PermissionStatus modelMicrophone;
        SpeechRecognizerAuthorizationStatus speech;
        bool requestMicrophone;
        // Defaults to x11, so just the two Wayland shots name a session.
        const char* sessionType = "x11";
    };
    using S = SpeechRecognizerAuthorizationStatus;
    const Shot shots[] = {
        {"welcome-all-granted-dark", "dark", true, MicrophoneAuthorization::authorized, PermissionStatus::granted, S::authorized, false},
        {"welcome-all-granted-light", "light", true, MicrophoneAuthorization::authorized, PermissionStatus::granted, S::authorized, false},
        {"welcome-mixed-light", "light", false, MicrophoneAuthorization::notDetermined, PermissionStatus::notDetermined, S::restricted, false},
        {"welcome-mixed-dark", "dark", false, MicrophoneAuthorization::notDetermined, PermissionStatus::notDetermined, S::restricted, false},
        {"error-banner-light", "light", true, MicrophoneAuthorization::denied, PermissionStatus::denied, S::authorized, true},
        {"error-banner-dark", "dark", true, MicrophoneAuthorization::denied, PermissionStatus::denied, S::denied, true},
        {"welcome-wayland-light", "light", false, MicrophoneAuthorization::notDetermined, PermissionStatus::notDetermined, S::authorized, false, "wayland"},
        {"welcome-wayland-dark", "dark", false, MicrophoneAuthorization::notDetermined, PermissionStatus::notDetermined, S::authorized, false, "wayland"},
    };
    // Removed for the whole test, so the session type set for a shot is not contradicted by the
    // desktop the tests happen to run on.
    platform::testing::ScopedEnvironment waylandDisplay("WAYLAND_DISPLAY", std::nullopt);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Lives for one round of the loop and is set before the view and the widget are made, so
        // whatever they read while being built sees this shot's session.
        platform::testing::ScopedEnvironment sessionType("XDG_SESSION_TYPE", shot.sessionType);
        mirelunestorage::StorageKeys.appTheme.write(shot.theme, *defaults);
        services.accessibility->trusted = shot.trusted;
        services.microphone->setAuthorization(shot.microphone);
        services.speech->setAuthorization(shot.speech);
        model.script([&](auto& values) { values.microphonePermissionStatus = shot.modelMicrophone; });
        auto view = makeView();
        OnboardingWidget widget(*view);
        widget.setWelcomeRemoteSection(new QLabel("(the remote introduction)"));
        widget.resize(900, 820);
        widget.show();
        if (shot.requestMicrophone) {
            // The banner comes from a real refused request and not from a text set by hand, so its
            // wording is the one a user would get.
            view->requestMicrophoneAction();
            ASSERT_TRUE(settles([&] { return view->errorMessage().has_value(); }));
            EXPECT_TRUE(widget.errorBanner()->isVisible());
            EXPECT_EQ(widget.errorText()->text().toStdString(), *view->errorMessage());
        } else {
            EXPECT_FALSE(widget.errorBanner()->isVisible());
        }
        // Lets running animations come to rest before the picture is taken; the spring test above
        // finds a card settled after the same two seconds.
        scheduler.advance(Duration(2));
        // The test asks just that the file was written. Nothing compares the pixels, so a changed
        // look does not fail here.
        EXPECT_TRUE(std::filesystem::exists(platform::ui::testing::saveScreenshot(widget, shot.name)));
    }
}

}  // namespace
