/*
 * Runs the console's widgets in a real widget application, sends them clicks, hover events and new
 * content, and checks what they show and report. The countdown and step feed tests install a
 * manual scheduler before making the widget, so time passes when the test advances it. The
 * transcript tests rely on the real event loop instead: layout is settled by processing events,
 * and animations are awaited with a time limit. Where a change is immediate in the model but
 * gradual on screen, the two are checked separately.
 */
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>
#include <platform/testing/Testing.h>
#include <mireluneoverlays/console/AutomationConsoleCapsuleButton.h>
#include <mireluneoverlays/console/AutomationConsoleGlassPanel.h>
#include <mireluneoverlays/console/AutomationConsoleStatusIcon.h>
#include <mireluneoverlays/console/AutomationConsoleStepFeed.h>
#include <mireluneoverlays/console/AutomationExecutionSectionView.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptItemView.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptView.h>
#include <mireluneoverlays/console/AutomationExecutionTurnView.h>
#include <mireluneoverlays/console/AutomationScriptPopover.h>
#include <mireluneoverlays/console/AutomationScriptPopoverButton.h>
#include <mireluneoverlays/ConfirmationActionLine.h>
#include <mireluneoverlays/CountdownRingView.h>
#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>
#include <mireluneoverlays/ScriptProposalSummary.h>

#include "console/AutomationCardHeader.h"
#include "console/AutomationNewContentButton.h"
#include "console/AutomationSymbolView.h"
#include "console/AutomationTextView.h"
#include "console/AutomationTextButton.h"

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mireluneoverlays;
using platform::testing::ManualScheduler;
using platform::testing::ScopedSharedScheduler;

// Qt needs an application object before the first widget is made, and the fixture's constructor
// runs before the test body.
class AutomationConsoleUiTest : public ::testing::Test {
protected:
    AutomationConsoleUiTest() { platform::ui::testing::ensureWidgetApplication(); }
};

// Both bounds are included. A larger upper bound yields the earlier text plus more sections at its
// end, so passing it to a view acts as an append and not as a new transcript.
std::string numberedSections(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "## MCP note " + std::to_string(i) + "\nline " + std::to_string(i) + "\n";
    return text;
}

// Handling one event can post another, as when a layout change leads to a resize and then to a new
// scroll range, so a single pass might stop halfway.
void settleEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Icons are looked up by a string, so the compiler would not notice a missing or misspelt name.
TEST_F(AutomationConsoleUiTest, IconsOfTheConsoleExist) {
    for (const char* name : {"terminal", "pause.fill", "arrow.down", "chevron.right", "chevron.left.forwardslash.chevron.right", "checkmark.circle.fill",
                             "hand.tap.fill", "arrow.backward.circle.fill"})
        EXPECT_TRUE(platform::ui::Icons::has(name)) << name;
}

TEST_F(AutomationConsoleUiTest, ThePlaceholderFollowsThePanelFontSizeDownToItsFloor) {
    // Both expected sizes are two points below the panel size. With no transcript there are no
    // cards, and the placeholder carries the text.
    for (const auto& [panelFontSize, placeholderSize] : {std::pair{11.5, 9.5}, std::pair{12.0, 10.0}}) {
        AutomationExecutionTranscriptView view(std::nullopt, "Renaming the files", panelFontSize);
        ASSERT_TRUE(view.placeholderView());
        EXPECT_EQ(view.placeholderView()->fontSpec().size, placeholderSize);
        EXPECT_EQ(view.placeholderView()->text(), "Renaming the files");
        EXPECT_TRUE(view.cards().empty());
    }
    // Text without a heading still becomes a card, under the title "Execution", so the placeholder
    // has to give way.
    AutomationExecutionTranscriptView view("plain output", "placeholder", 13);
    EXPECT_FALSE(view.placeholderView());
    ASSERT_EQ(view.cards().size(), 1u);
    EXPECT_EQ(view.cards()[0]->sectionView()->model().section.title, "Execution");
}

TEST_F(AutomationConsoleUiTest, TheListFollowsTheEndUntilTheUserScrollsAway) {
    AutomationExecutionTranscriptView view(numberedSections(1, 12), "", 13);
    view.resize(320, 200);
    view.show();
    settleEvents();
    QScrollBar* bar = view.scrollArea().verticalScrollBar();
    // The steps below scroll 80 points up from the end, which needs a range longer than that; a
    // shorter one would clamp the position and hide the behaviour under test.
    ASSERT_GT(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), bar->maximum());
    // While the view is at its end, new sections must pull it along and raise no button, since the
    // reader sees them arrive.
    for (int next = 13; next <= 15; ++next) {
        view.setTranscript(numberedSections(1, next));
        settleEvents();
        EXPECT_EQ(bar->value(), bar->maximum()) << next;
        EXPECT_FALSE(view.newContentButton().isVisible());
    }

    // 80 points is beyond the 36 within which the view counts as being at the end, so this ends
    // the following. The position is read back from the bar and must stay the same when content is
    // added below it.
    bar->setValue(bar->maximum() - 80);
    const int position = bar->value();
    EXPECT_EQ(view.model().followState(), AutomationExecutionTranscriptViewModel::FollowState::scrolledAway);
    view.setTranscript(numberedSections(1, 16));
    settleEvents();
    EXPECT_EQ(bar->value(), position);
    EXPECT_EQ(view.model().followState(), AutomationExecutionTranscriptViewModel::FollowState::scrolledAwayWithNews);
    auto& button = static_cast<AutomationNewContentButton&>(view.newContentButton());
    ASSERT_TRUE(button.isVisible());
    // The capsule is given in the button's own coordinates, so it is moved by the button's
    // position before its distance to the view's edges is measured. The tolerance of 1 leaves room
    // for rounding to whole pixels.
    const QRectF capsule = button.capsuleRect().translated(button.pos());
    EXPECT_NEAR(view.width() - capsule.right(), 12, 1);
    EXPECT_NEAR(view.height() - capsule.bottom(), 12, 1);
    EXPECT_EQ(button.accessibleName().toStdString(), "Jump to new automation content");
    EXPECT_EQ(button.text().toStdString(), "New Content");

    // Back within 36 points of the end, the news are read.
    bar->setValue(bar->maximum() - 30);
    // The unread flag falls at once, while the button may take a moment to disappear, so its
    // visibility is waited for.
    EXPECT_FALSE(view.model().hasUnreadContent());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button.isVisible(); }, platform::testing::hangGuardMilliseconds));
    EXPECT_EQ(view.model().followState(), AutomationExecutionTranscriptViewModel::FollowState::following);

    // Scrolls away a second time to raise the button again, now to leave by pressing it instead of
    // by scrolling back.
    bar->setValue(bar->maximum() - 80);
    view.setTranscript(numberedSections(1, 17));
    settleEvents();
    ASSERT_TRUE(button.isVisible());
    // The click aims at the middle of the capsule, because the capsule need not fill the whole
    // button widget.
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.capsuleRect().center().toPoint());
    EXPECT_FALSE(view.model().hasUnreadContent());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum() && !button.isVisible(); }, platform::testing::hangGuardMilliseconds));
    EXPECT_TRUE(view.model().isPinnedToBottom());
}

TEST_F(AutomationConsoleUiTest, ExpansionSurvivesAppendsAndCoversEveryCardOfOneIdentity) {
    // The stderr section splits turn 2, giving three cards: the response with the tool call, the
    // stderr section, and the result with the later reasoning. The first and third share one
    // identity, so opening either has to open both and leave the middle one closed.
    const std::string twoTurns = "## LLM response 2\nThinking\n## MCP tool call 2\nclick\n## MCP stderr\nwarn\n## MCP tool result 2\nok\n## Reasoning 2\nagain";
    AutomationExecutionTranscriptView view(twoTurns, "", 13);
    view.resize(360, 400);
    view.show();
    ASSERT_EQ(view.cards().size(), 3u);
    AutomationCardHeader& header = view.cards()[0]->turnView()->header();
    ASSERT_TRUE(header.content().showsDisclosure);
    EXPECT_EQ(header.accessibleName().toStdString(), "Show turn 2 details");
    // Pressing 5 points from the right edge shows that the header reacts along its width and not
    // just on its title.
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(header.width() - 5, header.height() / 2));
    EXPECT_TRUE(view.cards()[0]->turnView()->model().isExpanded);
    EXPECT_TRUE(view.cards()[2]->turnView()->model().isExpanded);
    EXPECT_FALSE(view.cards()[1]->sectionView()->model().isExpanded);
    EXPECT_TRUE(view.cards()[0]->turnView()->expandedBody());
    EXPECT_EQ(view.cards()[0]->turnView()->header().accessibleName().toStdString(), "Hide turn 2 details");
    // The reference was taken before the click, so the card has to keep its header widget while it
    // expands. The chevron turns over time, hence the wait for its final angle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return header.chevronAngle() == 90; }, platform::testing::hangGuardMilliseconds));

    // The old text is a prefix of the new one. Expansion belongs to the identity of an item, so
    // both cards of turn 2 stay open when the list gains a fourth card.
    view.setTranscript(twoTurns + "\n## Final answer\nDone.");
    ASSERT_EQ(view.cards().size(), 4u);
    EXPECT_TRUE(view.cards()[0]->turnView()->model().isExpanded);
    EXPECT_TRUE(view.cards()[2]->turnView()->model().isExpanded);
    EXPECT_TRUE(view.cards()[3]->sectionView()->model().emphasizeTitle);

    // A turn of one section has no button to press.
    AutomationExecutionTranscriptView single("## Provider prompt 1\nOpen Notes", "", 13);
    AutomationCardHeader& singleHeader = single.cards()[0]->turnView()->header();
    EXPECT_FALSE(singleHeader.content().showsDisclosure);
    QTest::mouseClick(&singleHeader, Qt::LeftButton);
    // The press is sent regardless, and the empty set proves that a header without a disclosure
    // ignores it instead of storing an expansion nobody could see.
    EXPECT_TRUE(single.model().expandedItemIDs().empty());
    ASSERT_TRUE(single.cards()[0]->turnView()->previewView());
    EXPECT_EQ(single.cards()[0]->turnView()->previewView()->text(), "Open Notes");
}

TEST_F(AutomationConsoleUiTest, TheProposalSummaryOpensTheWholeScriptAndKeepsItOpen) {
    ScriptProposalSummary fallback(std::nullopt, "Run the cleanup script now?", true, 13);
    ASSERT_TRUE(fallback.fallbackView());
    EXPECT_EQ(fallback.fallbackView()->maxLines(), 3);
    EXPECT_FALSE(fallback.titleView());
    // Changing the model on the existing widget must also update the line limit: 3 lines in the
    // island look, 4 in the panel.
    fallback.setModel({std::nullopt, "Run it?", false, 13});
    EXPECT_EQ(fallback.fallbackView()->maxLines(), 4);

    // The third field is the script. When it is empty there is nothing more to open, so both the
    // button and the script line are left out although the command is present.
    ScriptProposalSummary noScript(keelbase::AutomationScriptProposal{"Clean", "rm -r build", ""}, "", false, 13);
    EXPECT_FALSE(noScript.moreButton());
    EXPECT_FALSE(noScript.scriptLineView());

    // U+202E makes the text after it display from right to left, so "gnp.exe" would read as
    // "exe.png". The view shows the character as a visible escape, while the model keeps the
    // proposal unchanged.
    const keelbase::AutomationScriptProposal proposal{"Greet", "sh \"$SCRIPT\" \u202Egnp.exe", "echo hi"};
    ScriptProposalSummary summary(proposal, "", false, 13);
    summary.show();
    EXPECT_EQ(summary.commandView()->text(), "sh \"$SCRIPT\" \\u{202E}gnp.exe");
    EXPECT_EQ(summary.model().proposal, proposal);
    ASSERT_TRUE(summary.moreButton());
    EXPECT_EQ(summary.scriptLineView()->text(), "echo hi");
    EXPECT_EQ(summary.moreButton()->text().toStdString(), "More");
    EXPECT_EQ(summary.moreButton()->tone(), AutomationConsoleTone::blue());
    EXPECT_EQ(summary.terminalSymbol()->symbolSize(), 10);
    QTest::mouseClick(summary.moreButton(), Qt::LeftButton);
    ASSERT_TRUE(summary.popover());
    EXPECT_TRUE(summary.showFullScript());
    AutomationScriptPopover* opened = summary.popover();
    EXPECT_EQ(opened->size(), QSize(360, 280));
    EXPECT_EQ(opened->textView().toPlainText().toStdString(), "echo hi");
    EXPECT_TRUE(opened->textView().isReadOnly());
    // A second press while the popover is open must keep the same object, neither closing it nor
    // putting another on top.
    summary.moreButton()->click();
    EXPECT_EQ(summary.popover(), opened);
    EXPECT_TRUE(summary.showFullScript());
    opened->close();
    // The close takes effect through the event loop. Afterwards the summary has let go of its
    // popover, so the saved pointer is not used again.
    settleEvents();
    EXPECT_FALSE(summary.showFullScript());
    EXPECT_FALSE(summary.popover());

    // The same popover opened from a separate button, in a larger size; its open state also has to
    // end when the popover itself is closed.
    AutomationScriptPopoverButton code("echo one\necho two");
    EXPECT_EQ(code.text().toStdString(), "Code");
    EXPECT_EQ(code.toolTip().toStdString(), "Show script");
    code.show();
    code.click();
    ASSERT_TRUE(code.popover());
    EXPECT_TRUE(code.isShowingScript());
    EXPECT_EQ(code.popover()->size(), QSize(420, 300));
    code.popover()->close();
    settleEvents();
    EXPECT_FALSE(code.isShowingScript());
}

TEST_F(AutomationConsoleUiTest, ControlsKeepTheirSizeUnderThePointer) {
    // No control is handed this measurer, yet the widths expected below count 7 points a
    // character, so keep it declared ahead of them.
    const platform::ui::testing::FakeTextMeasurer measurer(7);
    int presses = 0;
    ConfirmationActionLine line("hand.tap.fill", "Press to run", Qt::white, platform::ui::Paint::orange(), 10.5, [&] { ++presses; });
    line.resize(line.sizeHint());
    // Taken before the pointer enters, to prove that hovering leaves the size hint alone. A hint
    // that grew could shift the layout under the pointer.
    const QSize away = line.sizeHint();
    EXPECT_EQ(line.outlineColor().alphaF(), 0);
    // The event is sent directly, so the test does not depend on where the real pointer is. Its
    // three points are the local, window and global positions.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&line, &enter);
    EXPECT_TRUE(line.isHovered());
    EXPECT_EQ(line.sizeHint(), away);
    // A colour stores its alpha in limited steps, so 0.85 may not come back exactly.
    EXPECT_NEAR(line.outlineColor().alphaF(), 0.85, 0.01);
    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(presses, 1);

    AutomationConsoleCapsuleButton copy({"Copy", std::nullopt, std::nullopt, "Copied!"}, [&] { ++presses; });
    copy.resize(copy.sizeHint());
    EXPECT_EQ(copy.sizeHint(), QSize(73, 34));
    // The visible title sits centred in the reserved width.
    EXPECT_DOUBLE_EQ(copy.titleRect().left(), 12 + (49 - 28) / 2.0);
    EXPECT_EQ(copy.accessibleName().toStdString(), "Copy");
    AutomationConsoleCapsuleButton disabled({"Cancel", "xmark", QColor(Qt::red), std::nullopt, false, true}, [&] { ++presses; });
    disabled.resize(disabled.sizeHint());
    QTest::mouseClick(&disabled, Qt::LeftButton);
    // The counter is shared by the three controls and already stands at 1 from the action line, so
    // an unchanged value shows that the disabled button swallowed the click.
    EXPECT_EQ(presses, 1);
}

// One scripted event of a countdown's life and what holds after it.
struct CountdownStep {
    enum class Op { appear, advance, pause, hover, hide, show, update } op;
    // Read by the advance step alone; other steps write 0 here to reach the expectations that
    // follow.
    double seconds = 0;
    int remaining = -1;  // -1: not checked
    int timeouts = -1;
    double shownRing = -1;
};

struct CountdownScript {
    const char* name;
    int totalSeconds;
    std::vector<CountdownStep> steps;
    bool paused = false;
};

TEST_F(AutomationConsoleUiTest, TheCountdownCountsOncePausesForGoodAndSurvivesHiding) {
    using Op = CountdownStep::Op;
    // Whole elapsed seconds count, so 4.5 s into 10 leaves 6. Hiding discards the part of a second
    // already run: hidden at 4.2 s, the control returns with 6 and a full ring, still shows 6
    // after 0.99 s, and at 1.2 s shows 5 with the ring at 5 / 10 = 0.5. A total of zero or less
    // fires on appearing, and the negative one keeps its value of -3. The timeout count stays at 1
    // however much time follows.
    const std::vector<CountdownScript> scripts = {
        {"10 to 0 with one timeout at 10 s",
         10,
         {{Op::appear, 0, 10, 0, 1},
          {Op::advance, 1, 9, 0},
          {Op::advance, 8, 1, 0},
          {Op::advance, 0.999, 1, 0},
          {Op::advance, 0.001, 0, 1},
          {Op::advance, 30, 0, 1}}},
        {"a pause at 0 s", 10, {{Op::appear}, {Op::pause}, {Op::advance, 30, 10, 0}}, true},
        {"a pause at 4.5 s", 10, {{Op::appear}, {Op::advance, 4.5, 6, 0}, {Op::pause}, {Op::advance, 30, 6, 0}}, true},
        {"a pause after the timeout only hides", 10, {{Op::appear}, {Op::advance, 10, 0, 1}, {Op::pause, 0, 0, 1}, {Op::advance, 5, 0, 1}}, true},
        {"hovering does not pause", 10, {{Op::appear}, {Op::hover}, {Op::advance, 10, 0, 1}}},
        {"hidden at 4.2 s, it goes on from 6 with a full ring",
         10,
         {{Op::appear},
          {Op::advance, 4.2, 6, 0},
          {Op::hide},
          {Op::advance, 30, 6, 0},
          {Op::show, 0, 6, 0, 1},
          {Op::advance, 0.99, 6, 0, 1},
          {Op::advance, 0.21, 5, 0, 0.5},
          {Op::advance, 5, 0, 1}}},
        {"a total of 0 fires at once", 0, {{Op::appear, 0, 0, 1}, {Op::advance, 5, 0, 1}}},
        {"a negative total fires at once", -3, {{Op::appear, 0, -3, 1}}},
        {"a host update with the same values neither restarts nor duplicates",
         10,
         {{Op::appear}, {Op::advance, 3, 7, 0}, {Op::update}, {Op::show, 0, 7, 0}, {Op::advance, 7, 0, 1}, {Op::advance, 10, 0, 1}}},
    };
    for (const CountdownScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // Each script gets its own clock at zero. The scheduler and its installation come before
        // the control, so they are in place when it starts and, being destroyed in reverse order,
        // outlive it.
        ManualScheduler scheduler;
        ScopedSharedScheduler shared(scheduler);
        int timeouts = 0;
        AutomationCompletionCountdownControl control(false, script.totalSeconds, [&] { ++timeouts; });
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            const CountdownStep& step = script.steps[i];
            SCOPED_TRACE(i);
            switch (step.op) {
            // Both are the same call; the two names tell the first appearance from a return after
            // hiding, or from a repeated show that must not restart the count.
            case Op::appear:
            case Op::show: control.show(); break;
            case Op::advance: scheduler.advance(platform::Duration(step.seconds)); break;
            case Op::pause: QTest::mouseClick(&control.pauseButton(), Qt::LeftButton); break;
            case Op::hover: {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(&control, &enter);
                EXPECT_EQ(control.pauseButtonOpacity(), 1.0);
                break;
            }
            case Op::hide: control.hide(); break;
            // The new callback has the same effect as the old one, so the later count of 1 shows
            // that it replaced the first instead of being added to it.
            case Op::update: control.setOnTimeout([&] { ++timeouts; }); break;
            }
            if (step.remaining != -1) {
                EXPECT_EQ(control.model().remainingSeconds(), step.remaining);
            }
            if (step.timeouts != -1) {
                EXPECT_EQ(timeouts, step.timeouts);
            }
            if (step.shownRing != -1) {
                EXPECT_NEAR(control.shownRingProgress(), step.shownRing, 1e-9);
            }
        }
        // A pause is final, so the end state tells whether one took place: the button is hidden
        // after a pause and still there after a plain timeout.
        EXPECT_EQ(control.model().isCountdownCancelled(), script.paused);
        EXPECT_EQ(control.pauseButton().isVisible(), !script.paused);
        // The size holds for scripts that end with the button hidden as well, so the neighbouring
        // layout does not move.
        EXPECT_EQ(control.size(), QSize(66, 34));
    }
    // A progress of 0 is drawn as 0.001, while a value above that such as 0.4 is passed through.
    EXPECT_EQ(CountdownRingView(0, 22, 2, false).drawnProgress(), 0.001);
    EXPECT_EQ(CountdownRingView(0.4, 22, 2, false).drawnProgress(), 0.4);
}

TEST_F(AutomationConsoleUiTest, TheCountdownModelWalksItsPhasesAndAGoneOneIgnoresItsTick) {
    using Phase = AutomationCompletionCountdownModel::Phase;
    ManualScheduler scheduler;
    ScopedSharedScheduler shared(scheduler);
    int timeouts = 0;
    {
        AutomationCompletionCountdownModel model(2, [&] { ++timeouts; });
        EXPECT_EQ(model.phase(), Phase::waiting);
        model.startCountdown();
        EXPECT_EQ(model.phase(), Phase::counting);
        model.disappear();
        EXPECT_EQ(model.phase(), Phase::detached);
        // A detached countdown may start again, and with a full 2 seconds ahead it fires after
        // exactly that time. Cancelling after it has fired still leads to paused, and from there a
        // start has no effect.
        model.startCountdown();
        scheduler.advance(platform::Duration(2));
        EXPECT_EQ(model.phase(), Phase::fired);
        model.cancelCountdown();
        EXPECT_EQ(model.phase(), Phase::paused);
        model.startCountdown();
        EXPECT_EQ(model.phase(), Phase::paused);
        EXPECT_EQ(timeouts, 1);
    }
    {
        // This model is destroyed while counting. Its pending tick comes due later and must
        // neither reach the dead object nor call back; the counter lives outside both scopes and
        // has to stay at 1.
        AutomationCompletionCountdownModel model(2, [&] { ++timeouts; });
        model.startCountdown();
    }
    scheduler.advance(platform::Duration(5));
    EXPECT_EQ(timeouts, 1);
}

TEST_F(AutomationConsoleUiTest, TheStepFeedSeedsOnceAndKeepsTwoRowsOfHeight) {
    ManualScheduler scheduler;
    ScopedSharedScheduler shared(scheduler);
    AutomationConsoleStepFeed feed({"initializing", "Preparing", AutomationConsoleProgressState::running}, "Starting…", 13, false);
    feed.resize(300, feed.sizeHint().height());
    // Construction leaves the feed empty and showing it seeds the row. The height is that of two
    // rows from the beginning, 18 + 7 + 18 = 43, so the second row needs no extra space.
    EXPECT_FALSE(feed.model().didSeed());
    feed.show();
    ASSERT_EQ(feed.model().visibleSteps().size(), 1u);
    EXPECT_EQ(feed.height(), 43);
    EXPECT_FALSE(feed.isMoving());
    ASSERT_TRUE(feed.spinner());
    const base::UUID seeded = feed.model().active()->id;

    feed.setSummary({"turn-1", "Open Notes", AutomationConsoleProgressState::running});
    EXPECT_TRUE(feed.isMoving());
    // A new identity slides the rows, and the manual clock must run past the slide before the row
    // positions are final. The lower row then begins at 18 + 7 = 25.
    scheduler.advance(platform::Duration(1));
    EXPECT_FALSE(feed.isMoving());
    EXPECT_EQ(feed.model().older()->id, seeded);
    const auto rows = feed.rowRects();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].top(), 25);
    EXPECT_EQ(feed.spinner()->geometry().top(), 28);  // 25 + (18 − 13) / 2, rounded

    // The same identity changes the text without a slide, and since the step is complete the
    // spinner goes away.
    feed.setSummary({"turn-1", "Opened Notes", AutomationConsoleProgressState::complete});
    EXPECT_FALSE(feed.isMoving());
    EXPECT_FALSE(feed.spinner());
    feed.hide();
    feed.show();
    // Showing the feed again must not seed it a second time; the same step id proves that the old
    // row was kept and not rebuilt.
    EXPECT_EQ(feed.model().older()->id, seeded);
}

TEST_F(AutomationConsoleUiTest, TheGlassPanelSwitchesBetweenGradientAndMaterial) {
    // The panel works on this widget by reference, so the host is declared first and outlives it.
    QWidget host;
    host.resize(420, 260);
    AutomationConsoleGlassPanel panel(host, true, true, 18);
    ASSERT_TRUE(panel.glassView());
    EXPECT_EQ(panel.glassView()->state(), LiquidGradientState::thinking);
    EXPECT_EQ(panel.glassView()->variant(), 19);
    EXPECT_EQ(panel.glassView()->fadeStartPosition(), 0.6);
    EXPECT_EQ(panel.glassView()->thinkingAnimationSpeed(), 10);
    EXPECT_EQ(panel.glassView()->particleCount(), 100);
    EXPECT_EQ(panel.glassView()->cornerRadius(), 18);
    EXPECT_FALSE(panel.glassView()->scrimState() || panel.glassView()->subduedState() || panel.glassView()->adaptiveAppearance() ||
                 panel.glassView()->contentLensing() || panel.glassView()->disableEmbeddingCount());
    // The second flag chooses between thinking and idle on the gradient, while the first decides
    // whether the glass view exists at all, as the last call shows.
    panel.apply(true, false, 18);
    EXPECT_EQ(panel.glassView()->state(), LiquidGradientState::idle);
    // The corners are cut from the host and everything in it.
    EXPECT_FALSE(host.mask().contains(QPoint(1, 1)));
    // With a radius of 18 the corner point (1, 1) lies about 24 from the centre of the rounding
    // and is cut off, while this point is the middle of the host and has to remain.
    EXPECT_TRUE(host.mask().contains(QPoint(210, 130)));
    panel.apply(false, false, 18);
    EXPECT_FALSE(panel.glassView());
}

}  // namespace
