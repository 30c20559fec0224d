/*
 * Exercises the permission step of the onboarding view with scripted services and a scripted
 * model. Trust and speech authorization come from the services, while the microphone status is
 * read through the model; the view turns them into three rows and the state of the continue
 * button. Requests may be answered later or on another thread, so tests that wait for an answer
 * use settles() until the view's requesting flag drops. Status sources are set before the view is
 * made, because the view shows cached values until something refreshes them.
 */
#include "OnboardingFixture.h"

#include <platform/testing/Testing.h>

#include <algorithm>

namespace {

using namespace prefalda;
using platform::MicrophoneAuthorization;
using platform::SpeechRecognizerAuthorizationStatus;
using enum PermissionAction;

class PermissionSectionTest : public prefalda::testing::OnboardingFixture {
protected:
    // Counts the status reads in the model's call log since it was last cleared, so a test calls
    // clearCalls() just before the part it wants to measure.
    int microphoneReads() const {
        const auto calls = model.calls();
        return int(std::count(calls.begin(), calls.end(), "microphonePermissionStatus"));
    }
};

// A granted row offers no action, an undecided one only the request, and a denied or restricted
// one the request plus the settings. Continue is disabled as soon as one of the three rows is not
// granted.
TEST_F(PermissionSectionTest, RowsFollowTheCachedStatuses) {
    struct Row {
        PermissionStatus status;
        PermissionAction primary, secondary;
    };
    struct Case {
        const char* name;
        bool trusted;
        PermissionStatus microphone;
        SpeechRecognizerAuthorizationStatus speech;
        Row rows[3];
        bool continueDisabled;
    };
    using S = SpeechRecognizerAuthorizationStatus;
    // Accessibility knows only trusted or not, so a missing grant shows as notDetermined and never
    // gets the settings action. An unknown speech value such as S(5) is treated as undecided too,
    // which keeps continue disabled.
    const Case cases[] = {
        {"all granted",
         true,
         PermissionStatus::granted,
         S::authorized,
         {{PermissionStatus::granted, none, none}, {PermissionStatus::granted, none, none}, {PermissionStatus::granted, none, none}},
         false},
        {"microphone denied",
         true,
         PermissionStatus::denied,
         S::authorized,
         {{PermissionStatus::granted, none, none}, {PermissionStatus::denied, request, openSettings}, {PermissionStatus::granted, none, none}},
         true},
        {"not trusted: never a secondary action",
         false,
         PermissionStatus::restricted,
         S::notDetermined,
         {{PermissionStatus::notDetermined, request, none},
          {PermissionStatus::restricted, request, openSettings},
          {PermissionStatus::notDetermined, request, none}},
         true},
        {"speech restricted",
         true,
         PermissionStatus::granted,
         S::restricted,
         {{PermissionStatus::granted, none, none}, {PermissionStatus::granted, none, none}, {PermissionStatus::restricted, request, openSettings}},
         true},
        {"speech unknown",
         true,
         PermissionStatus::granted,
         S(5),
         {{PermissionStatus::granted, none, none}, {PermissionStatus::granted, none, none}, {PermissionStatus::notDetermined, request, none}},
         true},
    };
    const PermissionKind kinds[] = {PermissionKind::accessibility, PermissionKind::microphone, PermissionKind::speechRecognition};
    const char* icons[] = {"hand.raised.fill", "mic.fill", "waveform.badge.magnifyingglass"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.accessibility->trusted = c.trusted;
        // The microphone status is scripted on the model and not on the microphone service, as the
        // row takes it from the model.
        model.script([&](auto& values) { values.microphonePermissionStatus = c.microphone; });
        services.speech->setAuthorization(c.speech);
        auto view = makeView();
        view->appear();
        const auto rows = view->permissionRowStates();
        ASSERT_EQ(rows.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i].id, kinds[i]);
            EXPECT_EQ(rows[i].icon, icons[i]);
            EXPECT_EQ(rows[i].status, c.rows[i].status) << i;
            EXPECT_EQ(rows[i].primaryAction, c.rows[i].primary) << i;
            EXPECT_EQ(rows[i].secondaryAction, c.rows[i].secondary) << i;
            // The label is filled in even where the secondary action is none; it is the action
            // that tells whether the button is meant to show.
            EXPECT_EQ(rows[i].secondaryActionLabel, "Open Settings");
            EXPECT_FALSE(rows[i].isRequesting);
        }
        EXPECT_EQ(rows[0].title, "Accessibility");
        EXPECT_EQ(view->isContinueDisabled(), c.continueDisabled);
        // Ends what appear() began before the next case makes its own view on the same model and
        // services.
        view->disappear();
    }
}

TEST_F(PermissionSectionTest, InputControlTellsOfTheScreenSharingIndicatorOnlyOnWayland) {
    const struct {
        const char* sessionType;
        bool mentionsIndicator;
    } cases[] = {{"wayland", true}, {"x11", false}};
    // With WAYLAND_DISPLAY out of the environment, XDG_SESSION_TYPE is the one thing that differs
    // between the cases. Otherwise a Wayland desktop running the tests could affect the x11 case.
    platform::testing::ScopedEnvironment display("WAYLAND_DISPLAY", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sessionType);
        platform::testing::ScopedEnvironment session("XDG_SESSION_TYPE", c.sessionType);
        auto view = makeView();
        // Row 0 is accessibility. The text is copied, as the list of rows returned here is gone at
        // the end of the statement.
        const std::string body = view->permissionRowStates()[0].body;
        EXPECT_TRUE(body.starts_with("Lets the remote press keys")) << body;
        EXPECT_EQ(body.find("\"Stop Screen Sharing\"") != std::string::npos, c.mentionsIndicator) << body;
    }
}

// Two presses while an answer is outstanding must lead to one system request and one status read.
// A refusal also leaves a message and one guidance request; an allowed request leaves neither.
TEST_F(PermissionSectionTest, MicrophoneRequestIsSingleFlightAndRefreshesOnce) {
    struct Case {
        const char* name;
        bool allows;
        PermissionStatus stored;  // what the model then reads
        PermissionStatus shown;
        bool message;
    };
    const Case cases[] = {
        {"allowed", true, PermissionStatus::granted, PermissionStatus::granted, false},
        {"refused", false, PermissionStatus::denied, PermissionStatus::denied, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.microphone->setAuthorization(MicrophoneAuthorization::notDetermined);
        services.microphone->answerAccessRequests(c.allows);
        model.script([&](auto& values) { values.microphonePermissionStatus = PermissionStatus::notDetermined; });
        auto view = makeView();
        view->appear();
        const int asked = services.microphone->accessRequestCount();
        // The model changes only after appear(), so the view still holds notDetermined and can
        // learn the new status only from the refresh that follows the answer. The log is then
        // cleared so that reads made by appear() do not count.
        model.script([&](auto& values) { values.microphonePermissionStatus = c.stored; });
        model.clearCalls();
        // Holding the answer keeps the first request open while the second press arrives. Without
        // it the first could finish in between, and the second would rightly start a request of
        // its own.
        services.microphone->holdAccessAnswers(true);
        view->handlePermissionAction(PermissionKind::microphone, false);
        view->handlePermissionAction(PermissionKind::microphone, false);
        EXPECT_TRUE(view->isRequestingMicrophone());
        EXPECT_TRUE(view->permissionRowStates()[1].isRequesting);
        services.microphone->holdAccessAnswers(false);
        ASSERT_TRUE(settles([&] { return !view->isRequestingMicrophone(); }));
        EXPECT_EQ(services.microphone->accessRequestCount() - asked, 1);
        EXPECT_EQ(view->microphoneStatus(), c.shown);
        EXPECT_EQ(microphoneReads(), 1) << "one refresh";
        EXPECT_EQ(view->errorMessage().has_value(), c.message);
        if (c.message) {
            EXPECT_EQ(*view->errorMessage(), "Microphone access was denied. Allow it in the system settings, then come back.");
        }
        EXPECT_EQ(services.presenter->requests.size(), c.message ? 1u : 0u);
        // The presenter outlives the views, so a request left by one case would be counted in the
        // next.
        services.presenter->requests.clear();
        view->disappear();
    }
}

// The answer may already have been given on its own thread, but the view takes it over only once
// the main thread processes events. Until then it still reports a running request and no message,
// and the second call is ignored.
TEST_F(PermissionSectionTest, SpeechAnswerFromAnotherThreadLandsOnTheMainThread) {
    services.speech->setAuthorization(SpeechRecognizerAuthorizationStatus::notDetermined);
    services.speech->answerAuthorizationRequests(SpeechRecognizerAuthorizationStatus::denied);
    auto view = makeView();
    view->appear();
    view->requestSpeechRecognitionAction();
    view->requestSpeechRecognitionAction();
    EXPECT_TRUE(view->isRequestingSpeech());
    EXPECT_EQ(view->errorMessage(), std::nullopt);
    // Waits for the answering thread to end, which makes the request count final before it is
    // read. The answer itself still has to be delivered, hence the settles() below.
    services.speech->joinAnswers();
    EXPECT_EQ(services.speech->authorizationRequestCount(), 1);
    ASSERT_TRUE(settles([&] { return !view->isRequestingSpeech(); }));
    EXPECT_EQ(view->speechPermissionStatusValue(), PermissionStatus::denied);
    EXPECT_EQ(view->permissionRowStates()[2].secondaryAction, openSettings);
    EXPECT_EQ(view->errorMessage(), "Speech recognition was denied. Allow it in the system settings, then come back.");

    // The secondary button opens the address without the guidance panel.
    view->handlePermissionAction(PermissionKind::speechRecognition, true);
    EXPECT_EQ(services.workspace.openedURLs.size(), 1u);
    EXPECT_TRUE(services.presenter->requests.empty());
    // For the microphone the same secondary button does go through the guidance panel, so the
    // first presenter request appears only now.
    view->handlePermissionAction(PermissionKind::microphone, true);
    ASSERT_EQ(services.presenter->requests.size(), 1u);
    EXPECT_EQ(services.presenter->requests[0].pane, PrivacyPane::microphone);
}

TEST_F(PermissionSectionTest, AnswersAfterTheAssistantIsGoneAreDropped) {
    services.microphone->setAuthorization(MicrophoneAuthorization::notDetermined);
    services.speech->setAuthorization(SpeechRecognizerAuthorizationStatus::notDetermined);
    auto view = makeView();
    view->requestMicrophoneAction();
    view->requestSpeechRecognitionAction();
    // The speech answer is given while the view still lives, but no events are processed before
    // reset(), so its delivery is still pending when the view goes away. A delivery that held a
    // bare pointer to the view would then touch freed memory.
    services.speech->joinAnswers();
    view.reset();
    // Both answers come back to nobody: nothing changes, nothing breaks.
    const int changes = changeCount;
    // Several rounds give queued deliveries, and any events they post in turn, the chance to run.
    // The change count was taken after reset(), so changes made while tearing down the view do not
    // matter.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(changeCount, changes);
}

TEST_F(PermissionSectionTest, AccessibilityRequestGuidesAndRereadsTrustAtOnce) {
    services.accessibility->trusted = false;
    services.pointer->setPointer({50, 60});
    auto view = makeView();
    EXPECT_FALSE(view->isAccessibilityGranted());
    // Trust flips after the view was made and before the action. No events are processed up to the
    // next check, so the new value must be in place when handlePermissionAction() returns.
    services.accessibility->trusted = true;
    view->handlePermissionAction(PermissionKind::accessibility, false);
    EXPECT_TRUE(view->isAccessibilityGranted());
    ASSERT_EQ(services.presenter->requests.size(), 1u);
    EXPECT_EQ(services.presenter->requests[0].pane, PrivacyPane::accessibility);
    // Centred on the pointer: 50 - 16 = 34 and 60 - 16 = 44.
    EXPECT_EQ(services.presenter->requests[0].anchor, QRectF(34, 44, 32, 32));
}

}  // namespace
