/*
 * Drives a SiriRemoteWidget through synthetic mouse events and a hand-advanced clock, then checks
 * its size, animations, hover state, posted notifications and rendered pictures. The fixture owns
 * the scheduler, the workspace and the widget, and its helpers send events straight to the widget.
 * A test typically sets a view, sends pointer events, advances the scheduler and reads the
 * widget's state. No real time passes, so an animation can be examined partway through at a chosen
 * moment. The expectations on opacity and look depend on how far the clock was advanced
 * beforehand.
 */
#include "WindowNotificationRecorder.h"

#include <padquill/SiriRemoteWidget.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

using namespace padquill;
using keelbase::RemoteCommand;
using padquill::testing::WindowNotificationRecorder;
using platform::Duration;

// The application exists before the widget under test does.
struct WidgetApplicationFirst {
    WidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

class SiriRemoteWidgetUiTest : public ::testing::Test {
protected:
    WidgetApplicationFirst application;

    void move(QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // Both events are delivered synchronously, so a test can check the result on the next line.
    // The release names the left button as its cause but lists no button as still down. No move is
    // sent first, so a test that needs hovering calls move() itself.
    void click(QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }
    // Two seconds outlast every fade the tests time, the longest being 0.3 s.
    void settle() { scheduler.advance(Duration(2)); }

    // Members are built in declaration order and destroyed in reverse: the scheduler and workspace
    // are in place before the widget is constructed and outlive it. Keep the widget last.
    platform::testing::ManualScheduler scheduler{base::Date::fromUnixSeconds(1'700'000'000)};
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace sharedWorkspace{workspace};
    SiriRemoteWidget widget;
};

TEST_F(SiriRemoteWidgetUiTest, KeepsItsSizeWhateverTheHostOffers) {
    widget.resize(400, 900);
    EXPECT_EQ(widget.size(), QSize(150, 430));
    EXPECT_EQ(widget.elementFrame(RemoteElement::settingsButton), QRectF(34, 32, 15, 15));
}

// The timeline must follow the held set at once, before any time passes, and still agree after the
// fade. Going from microphone plus select to select alone ends it, although a button is still
// held.
TEST_F(SiriRemoteWidgetUiTest, GlowTimelineRunsExactlyWhileTheMicrophoneIsHeld) {
    struct Step {
        std::unordered_set<RemoteCommand> held;
        bool timeline;
    };
    const Step steps[] = {{{}, false},
                          {{RemoteCommand::microphoneHold}, true},
                          {{RemoteCommand::microphoneHold, RemoteCommand::select}, true},
                          {{RemoteCommand::select}, false},
                          {{}, false}};
    for (const Step& step : steps) {
        widget.setView({true, step.held, {}, false, false});
        EXPECT_EQ(widget.hasListeningGlowTimeline(), step.timeline) << step.held.size();
        settle();
        EXPECT_EQ(widget.hasListeningGlowTimeline(), step.timeline) << "after the fade";
    }
    // Once the glow has faded out nothing keeps the frame clock going.
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST_F(SiriRemoteWidgetUiTest, TheConnectedLookMovesWithTheHostsTransitionAndJumpsWithoutOne) {
    using platform::ui::Animation;
    struct Step {
        bool connected;
        Animation transition;
        double after0_15s;  // about the ease's midpoint; the frames fall where the clock's ticks do
        double settled;
    };
    const Step steps[] = {
        {true, Animation::none(), 1, 1},
        {false, Animation::easeInOut(0.3), 0.5, 0},
        {true, Animation::easeInOut(0.3), 0.5, 1},
        // A held button's change with a transition leaves the look where it is.
        {true, Animation::easeInOut(0.3), 1, 1},
        {false, Animation::none(), 0, 0},
    };
    // Without a transition the look takes its value immediately, giving the steps a known start of
    // 0.
    widget.setView({false, {}, {}, false, false});
    EXPECT_EQ(widget.connectedLook(), 0);
    for (const Step& step : steps) {
        widget.setView({step.connected, {RemoteCommand::select}, {}, false, false}, step.transition);
        scheduler.advance(Duration(0.15));
        // For an expected midpoint of 0.5 the tolerance accepts 0.38 to 0.62.
        EXPECT_NEAR(widget.connectedLook(), step.after0_15s, 0.12) << step.connected;
        // Brings the total to 0.4 s, past the 0.3 s ease, so the settled value can be compared
        // exactly.
        scheduler.advance(Duration(0.25));
        EXPECT_EQ(widget.connectedLook(), step.settled) << step.connected;
    }
}

TEST_F(SiriRemoteWidgetUiTest, GearFadesInOnHoverOnlyWhenOffered) {
    const QPointF overShell = widget.elementFrame(RemoteElement::clickpad).center();
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        widget.setView({true, {}, {}, false, offered});
        move(overShell);
        EXPECT_EQ(widget.isHovering(), offered);
        // The gear is sampled halfway: still partly transparent at 0.1 s, fully opaque at 0.2 s.
        scheduler.advance(Duration(0.1));
        if (offered) {
            EXPECT_GT(widget.settingsButtonOpacity(), 0);
            EXPECT_LT(widget.settingsButtonOpacity(), 1);
        }
        scheduler.advance(Duration(0.1));
        EXPECT_EQ(widget.settingsButtonOpacity(), offered ? 1 : 0);
        move({2, 2});  // outside the shell, still on the picture
        EXPECT_FALSE(widget.isHovering());
        settle();
        EXPECT_EQ(widget.settingsButtonOpacity(), 0);
        // Hovers again so that the leave event is tested separately from moving off the shell.
        move(overShell);
        leave();
        EXPECT_FALSE(widget.isHovering());
    }
}

TEST_F(SiriRemoteWidgetUiTest, GearClickWithoutASettingsWindowAsksTheShell) {
    const QPointF gear = widget.elementFrame(RemoteElement::settingsButton).center();
    WindowNotificationRecorder recorder;
    widget.setView({true, {}, {}, false, false});
    click(gear);
    EXPECT_TRUE(recorder.posted.empty());

    widget.setView({true, {}, {}, false, true});
    // The clock is not advanced between the move and the click, so the click must work before the
    // gear has finished fading in.
    move(gear);
    click(gear);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{mireluneOpenMainWindow});
    EXPECT_EQ(workspace.activationCount, 1);
    settle();
}

TEST_F(SiriRemoteWidgetUiTest, Screenshots) {
    struct Shot {
        const char* name;
        SiriRemoteView view;
        bool hover = false;
    };
    const Shot shots[] = {
        {"idle", {true, {}, {}, true, true}, true},
        {"disconnected", {false, {}, {}, true, false}},
        {"back-and-volume-down", {true, {RemoteCommand::back, RemoteCommand::volumeDown}, {}, false, false}},
        {"two-touches", {true, {RemoteCommand::up}, {{1, 0.3f, 0.7f, 0}, {2, 0.75f, 0.25f, 0}}, false, false}},
        {"listening-glow", {true, {RemoteCommand::microphoneHold}, {}, true, false}},
        {"power", {true, {RemoteCommand::power, RemoteCommand::select}, {}, false, false}},
    };
    QWidget host;
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(QColor(30, 30, 32)));
    host.resize(150, 430);
    widget.setParent(&host);
    for (const Shot& shot : shots) {
        widget.setView(shot.view);
        // Shots without hover park the pointer in the corner, which clears the hover left by the
        // idle shot.
        move(shot.hover ? widget.elementFrame(RemoteElement::clickpad).center() : QPointF(1, 1));
        settle();
        host.show();
        EXPECT_EQ(widget.size(), QSize(150, 430)) << shot.name;
        EXPECT_TRUE(std::filesystem::exists(platform::ui::testing::saveScreenshot(host, shot.name))) << shot.name;
    }
    // The widget is a fixture member, not a heap object. Still parented here, it would be deleted
    // by the host's destructor.
    widget.setParent(nullptr);
}

}  // namespace
