/*
 * Drives the onboarding assistant without widgets and checks its logic: when Continue is open,
 * what a step change asks of the model, how polled statuses reach the view and what finishing
 * stores. The tests script the services and the model, make a view, call appear where polling or
 * scanning matters, then move the steps or the manual clock and compare. The view caches the
 * permission and installation statuses, so a changed script shows after the next poll, one second
 * later at most. Calling disappear ends the timers that appear started.
 */
#include "OnboardingFixture.h"

#include <prefalda/PrefaldaModelProtocol.h>

#include <mirelunestorage/StorageKeys.h>

#include <base/NotificationCenter.h>

namespace {

using namespace prefalda;
using mirelunestorage::StorageKeys;
using platform::Duration;
using platform::SpeechRecognizerAuthorizationStatus;
using Strings = std::vector<std::string>;

class OnboardingViewTest : public prefalda::testing::OnboardingFixture {};

TEST_F(OnboardingViewTest, ContinueOnWelcomeNeedsAllThreePermissions) {
    struct Case {
        bool trusted;
        PermissionStatus microphone;
        SpeechRecognizerAuthorizationStatus speech;
        bool disabled;
    };
    using S = SpeechRecognizerAuthorizationStatus;
    // Continue opens for a single combination: trusted, granted and authorized. The other rows
    // break one condition at a time, so a gate that forgets one of them fails on its own row; the
    // last row breaks all three. S(9) is a bare number cast to the enum and must count as not
    // authorized.
    const Case cases[] = {
        {true, PermissionStatus::granted, S::authorized, false},   {false, PermissionStatus::granted, S::authorized, true},
        {true, PermissionStatus::denied, S::authorized, true},     {true, PermissionStatus::notDetermined, S::authorized, true},
        {true, PermissionStatus::granted, S::restricted, true},    {true, PermissionStatus::granted, S::notDetermined, true},
        {true, PermissionStatus::granted, S::denied, true},        {true, PermissionStatus::granted, S(9), true},
        {false, PermissionStatus::restricted, S::denied, true},
    };
    for (const Case& c : cases) {
        // The services and the model are scripted before the view exists, so the first statuses it
        // reads already belong to this case.
        services.accessibility->trusted = c.trusted;
        model.script([&](auto& values) { values.microphonePermissionStatus = c.microphone; });
        services.speech->setAuthorization(c.speech);
        auto view = makeView();
        view->appear();
        EXPECT_EQ(view->isContinueDisabled(), c.disabled) << c.trusted << int(c.microphone) << int(c.speech);
        // Nothing gates the later steps.
        view->continueToNextStep();
        EXPECT_FALSE(view->isContinueDisabled());
        view->continueToNextStep();
        EXPECT_FALSE(view->isContinueDisabled());
        // Stops this view's polling before the next case makes its own view on the same scheduler.
        view->disappear();
    }
}

TEST_F(OnboardingViewTest, ButtonsProgressAndStepsAlongTheWay) {
    auto view = makeView();
    struct Expected {
        OnboardingStep step;
        bool back, finish;
        int segments;
    };
    const Expected steps[] = {{OnboardingStep::welcome, false, false, 1},
                              {OnboardingStep::pairSiriRemote, true, false, 2},
                              {OnboardingStep::finished, true, true, 3}};
    for (const Expected& e : steps) {
        EXPECT_EQ(view->currentStep(), e.step);
        EXPECT_EQ(view->showsBackButton(), e.back);
        EXPECT_EQ(view->showsFinishButton(), e.finish);
        EXPECT_EQ(view->filledProgressSegments(), e.segments);
        view->continueToNextStep();
    }
    // The loop has pressed Continue three times, but from welcome there are just two steps ahead:
    // the third press, made on finished, must leave the step where it is.
    EXPECT_EQ(view->currentStep(), OnboardingStep::finished);
    EXPECT_EQ(onboardingStep(1), OnboardingStep::pairSiriRemote);
    // 3 and -1 lie just past either end of the three steps, so they give no step instead of being
    // clamped to the nearest one.
    EXPECT_EQ(onboardingStep(3), std::nullopt);
    EXPECT_EQ(onboardingStep(-1), std::nullopt);
    EXPECT_STREQ(titleKey(OnboardingStep::finished), "Onboarding.StepFinishedTitle");
    EXPECT_STREQ(subtitleKey(OnboardingStep::welcome), "Onboarding.StepWelcomeSubtitle");
}

TEST_F(OnboardingViewTest, ModelCallsOnAppearanceStepChangesAndDisappearance) {
    auto view = makeView();
    struct Step {
        const char* name;
        std::function<void()> action;
        Strings calls;
        std::vector<OnboardingStep> viewed;
    };
    // Scanning belongs to the pairing step: entering it, by Continue, by Back or by reopening
    // there, makes both start calls, and leaving it makes the stop call. The packet capture has no
    // stop call of its own in this list.
    const Strings start{"startBluetoothScan", "startPacketLoggerCapture"};
    const Strings stop{"stopBluetoothScan"};
    const Step steps[] = {
        {"appearing on welcome", [&] { view->appear(); }, {}, {OnboardingStep::welcome}},
        {"on to pairing", [&] { view->continueToNextStep(); }, start, {OnboardingStep::pairSiriRemote}},
        {"on to finished", [&] { view->continueToNextStep(); }, stop, {OnboardingStep::finished}},
        {"back to pairing", [&] { view->back(); }, start, {OnboardingStep::pairSiriRemote}},
        {"closing", [&] { view->disappear(); }, stop, {}},
        {"reopening on pairing", [&] { view->appear(); }, start, {OnboardingStep::pairSiriRemote}},
        {"back to welcome", [&] { view->back(); }, stop, {OnboardingStep::welcome}},
    };
    // The rows build on one another with a single view, so their order matters: "reopening on
    // pairing" works because "closing" left the step at pairing. Calls and reported steps are
    // cleared first, so a row sees just its own effects.
    for (const Step& step : steps) {
        model.clearCalls();
        viewed.clear();
        step.action();
        EXPECT_EQ(model.calls(true), step.calls) << step.name;
        EXPECT_EQ(viewed, step.viewed) << step.name;
    }
    model.clearCalls();
    // The view is already showing on welcome here, so a further appear starts no scan. Without the
    // true argument calls also lists the status reads, which the comparisons above leave out.
    view->appear();
    EXPECT_EQ(model.calls(), (Strings{"microphonePermissionStatus", "isBluetoothProfileInstalled", "isPacketLoggerHelperInstalled",
                                      "isAudioDriverInstalled"}));
}

TEST_F(OnboardingViewTest, WithoutAStepCallbackEverythingElseStillHappens) {
    // With false the fixture hands over an empty std::function, which would throw
    // std::bad_function_call if the view called it unchecked.
    auto view = makeView(false);
    view->appear();
    view->continueToNextStep();
    EXPECT_EQ(model.calls(true), (Strings{"startBluetoothScan", "startPacketLoggerCapture"}));
    EXPECT_TRUE(viewed.empty());
}

TEST_F(OnboardingViewTest, PollWritesOnlyWhatChanged) {
    auto view = makeView();
    view->appear();
    // Appearing reads the statuses itself, so both counters are reset to leave just the work of
    // the polls.
    changeCount = 0;
    model.clearCalls();
    scheduler.advance(Duration(5));
    EXPECT_EQ(changeCount, 0) << "an idle assistant redraws nothing";
    EXPECT_EQ(model.calls().size(), 5u * 4u) << "four model reads a second";

    model.script([](auto& values) {
        values.isAudioDriverInstalled = true;
        values.microphonePermissionStatus = PermissionStatus::denied;
    });
    // One poll finds two changed values, and each sends its own change notification, hence 2. The
    // three polls that follow read the same values again and must leave the count there.
    scheduler.advance(Duration(1));
    EXPECT_EQ(changeCount, 2);
    EXPECT_TRUE(view->isAudioDriverInstalled());
    EXPECT_EQ(view->microphoneStatus(), PermissionStatus::denied);
    scheduler.advance(Duration(3));
    EXPECT_EQ(changeCount, 2);

    services.accessibility->trusted = false;
    scheduler.advance(Duration(1));
    EXPECT_FALSE(view->isAccessibilityGranted());

    view->disappear();
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST_F(OnboardingViewTest, ThemeFollowsTheStoredTagAndItsNotification) {
    struct Case {
        const char* tag;
        std::optional<platform::ui::ColorScheme> scheme;
    };
    // "system" leaves the choice open with no scheme, while a tag the view does not know, such as
    // "sepia", falls back to dark.
    const Case cases[] = {{"system", std::nullopt},
                          {"light", platform::ui::ColorScheme::light},
                          {"dark", platform::ui::ColorScheme::dark},
                          {"sepia", platform::ui::ColorScheme::dark}};
    auto view = makeView();
    // Nothing has been stored yet, so this is the default tag.
    EXPECT_EQ(view->appThemeMode(), "system");
    for (const Case& c : cases) {
        StorageKeys.appTheme.write(c.tag, *defaults);
        // The fresh view must pick up the stored tag when it is made; the older view is told of it
        // by the notification posted next.
        EXPECT_EQ(makeView()->preferredColorScheme(), c.scheme) << c.tag;
        base::NotificationCenter::defaultCenter().post(OnboardingView::themeChangedNotification);
        EXPECT_EQ(view->appThemeMode(), c.tag);
        EXPECT_EQ(view->preferredColorScheme(), c.scheme) << c.tag;
    }
}

TEST_F(OnboardingViewTest, FinishMarksSetupCompletedBeforeDismissing) {
    auto view = makeView();
    // Finishing is not gated by the permissions: a denied microphone must not hold it back.
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::denied; });
    bool completedWhenDismissed = false;
    auto dismissing = std::make_unique<OnboardingView>(
        model, platform::ui::Binding<bool>{[] { return true; }, [&](const bool&) {
                                               // The stored flag is read inside the binding's
                                               // setter, at the very moment of dismissal. Reading
                                               // it after finish returns would not show which of
                                               // the two came first.
                                               completedWhenDismissed = StorageKeys.onboardingCompleted.read(*defaults);
                                           }},
        nullptr, *defaults);
    EXPECT_FALSE(StorageKeys.onboardingCompleted.read(*defaults));
    dismissing->finish();
    EXPECT_TRUE(completedWhenDismissed);
    view->finish();
    // The dismissing view writes to its own binding, so the single false here comes from the view
    // of the fixture.
    EXPECT_EQ(presentedWrites, std::vector<bool>{false});
}

TEST_F(OnboardingViewTest, StepChangesClearTheErrorMessage) {
    services.microphone->setAuthorization(platform::MicrophoneAuthorization::denied);
    model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::denied; });
    auto view = makeView();
    view->requestMicrophoneAction();
    // The refusal arrives through the event loop. Waiting for the message first matters, since
    // without one the check after the step change would pass for nothing.
    ASSERT_TRUE(settles([&] { return view->errorMessage().has_value(); }));
    view->continueToNextStep();
    EXPECT_EQ(view->errorMessage(), std::nullopt);
}

}  // namespace
