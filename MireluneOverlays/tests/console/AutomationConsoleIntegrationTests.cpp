/*
 * Drives the real console widgets on an X server, with pointer input sent by xdotool and
 * screenshots saved along the way. Two stand-alone cards put the widgets together, a generated
 * transcript fills the console one, and the fixture's host() places a card at a known screen
 * position so that clicks can be aimed at it. Input arrives asynchronously, so each click is
 * followed by polling that also runs Qt's event processing. The countdown test replaces the shared
 * scheduler before it builds its card, which takes its seconds out of real time.
 */
#include <mireluneoverlays/ConfirmationActionLine.h>
#include <mireluneoverlays/ScriptProposalSummary.h>
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>
#include <mireluneoverlays/console/AutomationConsoleCapsuleButton.h>
#include <mireluneoverlays/console/AutomationConsoleGlassPanel.h>
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>
#include <mireluneoverlays/console/AutomationConsoleShimmerText.h>
#include <mireluneoverlays/console/AutomationConsoleStepFeed.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptView.h>
#include <mireluneoverlays/console/AutomationScriptPopover.h>
#include <mireluneoverlays/console/AutomationScriptPopoverButton.h>

#include "console/AutomationNewContentButton.h"
#include "console/AutomationTextButton.h"

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace mireluneoverlays;
using platform::testing::runCommand;

constexpr double consoleFontSize = 13;

// The three looks the console is drawn in: the dark notch overlay, and the panel in the light
// and the dark appearance.
enum class ConsoleLook { island, panelLight, panelDark };

// The island and the dark panel share their text colours and differ only in the ground, black
// against dark grey. Only panelLight switches to dark text.
QPalette paletteFor(ConsoleLook look) {
    QPalette palette;
    const bool light = look == ConsoleLook::panelLight;
    const QColor text = light ? QColor(20, 20, 24) : QColor(240, 240, 245);
    const QColor ground = look == ConsoleLook::island ? QColor(0, 0, 0) : light ? QColor(246, 246, 248) : QColor(40, 40, 46);
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::PlaceholderText, light ? QColor(80, 80, 88) : QColor(184, 184, 192));
    return palette;
}

const char* lookName(ConsoleLook look) {
    return look == ConsoleLook::island ? "island" : look == ConsoleLook::panelLight ? "panel-light" : "panel-dark";
}

// The console card as the capture overlay composes it: the header with the command and the step
// feed, the transcript, and the button row with the countdown, on the glass panel.
class ConsoleCard final : public QWidget {
public:
    // The glass is bound to this widget and drawn from paintEvent. Its third argument follows the
    // run: true while the script is still going, false once it is completed.
    ConsoleCard(ConsoleLook look, const std::string& transcript, bool isCompleted) : glass_(*this, false, !isCompleted, 18) {
        const bool island = look == ConsoleLook::island;
        setPalette(paletteFor(look));
        // paintEvent fills the ground itself, so Qt's own background fill is left off.
        setAutoFillBackground(false);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        // This row has no parent yet. Its widgets become children of the card when the row is
        // added to the column below.
        auto* title = new QHBoxLayout;
        title->setSpacing(6);
        code = new AutomationScriptPopoverButton("#!/bin/sh\nfor f in *.txt; do\n  mv \"$f\" \"${f%.txt}.md\"\ndone\n");
        title->addWidget(code);
        // The island uses pure white instead of the slightly grey text colour of its palette.
        const QColor titleColor = island ? platform::ui::Paint::white() : palette().color(QPalette::Text);
        shimmer = new AutomationConsoleShimmerText("Rename the notes to Markdown", platform::ui::FontSpec::system(14, platform::ui::semiboldWeight), titleColor);
        title->addWidget(shimmer, 1);
        column->addLayout(title);
        // The feed gets a summary worked out once from the initial transcript. A later
        // setTranscript on the transcript view does not reach it.
        const auto summary = AutomationConsoleProgressSummary::make(transcript, "Renaming the notes", "Starting…", isCompleted);
        feed = new AutomationConsoleStepFeed(summary, "Starting…", consoleFontSize, island);
        column->addWidget(feed);
        // The constructor parameter hides the member of the same name, hence this->. The stretch
        // of 1 gives the transcript the height the other rows leave over, so its scroll range
        // depends on the size the card is hosted at.
        this->transcript = new AutomationExecutionTranscriptView(transcript, "Renaming the notes", consoleFontSize);
        column->addWidget(this->transcript, 1);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        buttons->addWidget(new AutomationConsoleCapsuleButton({"Hide Details", "ellipsis.bubbles", std::nullopt, std::nullopt, island}, [] {}));
        buttons->addWidget(new AutomationConsoleCapsuleButton({"Copy Result", "doc.on.doc", std::nullopt, "Copied", island}, [] {}));
        // The callback only counts, so a countdown that runs out during a test closes nothing and
        // can be checked through timeouts.
        countdown = new AutomationCompletionCountdownControl(island, 10, [this] { ++timeouts; });
        buttons->addWidget(countdown);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }

    // Borrowed pointers: the layouts make these widgets children of the card, which deletes them
    // with itself.
    AutomationScriptPopoverButton* code;
    AutomationConsoleShimmerText* shimmer;
    AutomationConsoleStepFeed* feed;
    AutomationExecutionTranscriptView* transcript;
    AutomationCompletionCountdownControl* countdown;
    int timeouts = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The ground has to be painted first, as filling it after the glass would cover the glass.
        painter.fillRect(rect(), palette().color(QPalette::Window));
        glass_.paint(painter);
    }

private:
    AutomationConsoleGlassPanel glass_;
};

// The confirmation card: the proposal summary over its two hint lines.
class ConfirmationCard final : public QWidget {
public:
    explicit ConfirmationCard(ConsoleLook look) {
        const bool island = look == ConsoleLook::island;
        setPalette(paletteFor(look));
        // This card has no paintEvent of its own, so Qt fills the ground from the palette's Window
        // colour.
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        // The script starts with an empty line on purpose: the row should skip it and show
        // #!/bin/sh as the first line.
        summary = new ScriptProposalSummary(keelbase::AutomationScriptProposal{"Rename the notes", "sh \"$SCRIPT\" ~/Notes",
                                                                                "\n#!/bin/sh\nfor f in *.txt; do mv \"$f\" \"${f%.txt}.md\"; done\n"},
                                            "", island, consoleFontSize);
        column->addWidget(summary);
        const QColor hint = island ? platform::ui::Paint::white() : palette().color(QPalette::PlaceholderText);
        auto* lines = new QHBoxLayout;
        lines->addWidget(new ConfirmationActionLine("hand.tap.fill", "Press to run", hint, platform::ui::Paint::orange(), 10.5, [] {}));
        lines->addWidget(new ConfirmationActionLine("arrow.backward.circle.fill", "Back to cancel", hint, hint, 10.5, [] {}));
        lines->addStretch(1);
        column->addLayout(lines);
        column->addStretch(1);
    }

    ScriptProposalSummary* summary;
};

// Builds one session section followed by four sections for each turn, so n turns give 1 + 4n
// sections. The reasoning, file names and results carry the turn number, which keeps the turns
// distinguishable; the prompt text is the same throughout.
std::string turnsTranscript(int turns) {
    std::string text = "## MCP session\nStarted `notes-server stdio`.\n";
    for (int i = 1; i <= turns; ++i) {
        const std::string n = std::to_string(i);
        text += "## Provider prompt " + n + "\nRename the notes to Markdown.\n## LLM response " + n + "\n{\"visible_reasoning\": \"Rename note " + n +
                " of the folder\"}\n## MCP tool call " + n + "\nrename\n{\"from\": \"note" + n + ".txt\"}\n## MCP tool result " + n + "\nRenamed note" + n +
                ".txt.\n";
    }
    return text;
}

class AutomationConsoleOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", true};

protected:
    // Qt needs an application object before the first widget is built, and the tests create their
    // cards right after this.
    AutomationConsoleOnXServer() { platform::ui::testing::ensureWidgetApplication(); }

    // Polls the condition until it holds or time runs out. Events are processed before each check
    // because no Qt event loop is running, and without that neither clicks nor animations would
    // take effect.
    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        return platform::testing::eventually(
            [&] {
                QApplication::processEvents();
                return condition();
            },
            timeout);
    }
    // Waits the full five seconds, as its condition can never hold. It serves where there is no
    // state to wait for, or where a test has to show that nothing changed.
    static void pause() { settles([] { return false; }, std::chrono::seconds(5)); }

    // Shows `content` in an overlay window at (x, y) from the screen's top-left.
    std::unique_ptr<platform::ui::OverlayWindow> host(QWidget* content, int x, int y, QSize size) {
        auto window = std::make_unique<platform::ui::OverlayWindow>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        // The frame's origin is at the bottom left, so y is flipped against the screen height: y =
        // 100 with a height of 420 gives 800 − 100 − 420 = 280. The 800 must match the height in
        // xServer.
        window->setFrame({{double(x), 800.0 - y - size.height()}, {double(size.width()), double(size.height())}});
        window->orderFrontRegardless();
        // Clicks are computed from global positions, so the window has to be in its place before a
        // test goes on. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(settles([&] { return content->isVisible() && content->mapToGlobal(QPoint(0, 0)) == QPoint(x, y); }));
        return window;
    }

    // Returns once xdotool is done, which is before Qt has handled the click. Callers wait for the
    // effect with settles().
    static void click(const QWidget& widget, QPoint at) {
        const QPoint global = widget.mapToGlobal(at);
        runCommand("xdotool mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " click 1");
    }
};

MIRELUNE_X_SERVER_TEST_F(AutomationConsoleIntegrationTest, AutomationConsoleOnXServer, WheelClicksLeaveFollowingAndTheButtonBringsTheEndBack) {
    auto* card = new ConsoleCard(ConsoleLook::panelDark, turnsTranscript(6), false);
    const auto window = host(card, 100, 100, {460, 420});
    QScrollBar* bar = card->transcript->scrollArea().verticalScrollBar();
    // Needs more than 200 of scroll range, so that the wheel clicks have somewhere to go, and a
    // view that already rests at its end.
    ASSERT_TRUE(settles([&] { return bar->maximum() > 200 && bar->value() == bar->maximum(); }));
    const QWidget& list = card->transcript->scrollArea();
    const QPoint middle = list.mapToGlobal(list.rect().center());
    // Button 5 is the wheel turned down. At the end of the list there is nowhere further to go,
    // and this must not count as leaving it. The pause gives a wrong reaction time to show.
    runCommand("xdotool mousemove " + std::to_string(middle.x()) + " " + std::to_string(middle.y()) + " click 5");
    pause();
    EXPECT_TRUE(card->transcript->model().isPinnedToBottom());
    // Button 4 is the wheel turned up. The pointer still rests on the list from the command
    // before, so it is not moved again.
    runCommand("xdotool click --repeat 3 4");
    ASSERT_TRUE(settles([&] { return !card->transcript->model().isPinnedToBottom(); }));
    const int position = bar->value();
    EXPECT_LT(position, bar->maximum() - 36);

    // A seventh turn makes the content longer. Since the view no longer follows, the scroll value
    // has to stay where it was and the button appears instead.
    card->transcript->setTranscript(turnsTranscript(7));
    auto& button = static_cast<AutomationNewContentButton&>(card->transcript->newContentButton());
    const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect());
    ASSERT_TRUE(fade);
    // Waiting for full opacity keeps the screenshot from catching the button halfway through its
    // fade.
    ASSERT_TRUE(settles([&] { return button.isVisible() && fade->opacity() == 1; }));
    EXPECT_EQ(bar->value(), position);
    platform::ui::testing::saveScreenshot(*card, "console-new-content-panel-dark");
    // Aims at the drawn capsule rather than the middle of the widget's own rectangle.
    click(button, button.capsuleRect().center().toPoint());
    EXPECT_TRUE(settles([&] { return !button.isVisible() && bar->value() == bar->maximum(); }));
    EXPECT_TRUE(card->transcript->model().isPinnedToBottom());
}

MIRELUNE_X_SERVER_TEST_F(AutomationConsoleIntegrationTest, AutomationConsoleOnXServer, TheCodeButtonOpensItsPopoverAndAClickOutsideClosesIt) {
    auto* card = new ConsoleCard(ConsoleLook::panelLight, turnsTranscript(2), false);
    const auto window = host(card, 100, 100, {460, 420});
    click(*card->code, card->code->rect().center());
    ASSERT_TRUE(settles([&] { return card->code->popover() && card->code->popover()->isVisible(); }));
    EXPECT_TRUE(card->code->isShowingScript());
    AutomationScriptPopover* popover = card->code->popover();
    // Below the button, centred on it.
    EXPECT_EQ(popover->geometry().top(), card->code->mapToGlobal(QPoint(0, card->code->height())).y());
    platform::ui::testing::saveScreenshot(*popover, "code-popover-panel-light");
    // The card covers 100 to 560 across and 100 to 520 down, so this point is well outside it.
    // Closing also resets popover() to null, after which the local pointer must not be used.
    runCommand("xdotool mousemove 1200 760 click 1");
    EXPECT_TRUE(settles([&] { return !card->code->isShowingScript() && !card->code->popover(); }));
}

MIRELUNE_X_SERVER_TEST_F(AutomationConsoleIntegrationTest, AutomationConsoleOnXServer, AClickOnTheCountdownPausesIt) {
    platform::testing::ManualScheduler scheduler;
    // The scheduler must be in place before the card is built, so that the countdown runs on it.
    // Being declared first, it also outlives the window and the card in it.
    platform::testing::ScopedSharedScheduler shared(scheduler);
    auto* card = new ConsoleCard(ConsoleLook::panelDark, turnsTranscript(2) + "## Final answer\nRenamed both notes.", true);
    const auto window = host(card, 100, 100, {460, 420});
    scheduler.advance(platform::Duration(3));
    EXPECT_EQ(card->countdown->model().remainingSeconds(), 7);
    click(card->countdown->pauseButton(), card->countdown->pauseButton().rect().center());
    ASSERT_TRUE(settles([&] { return card->countdown->model().isCountdownCancelled(); }));
    // Ten more seconds would pass the seven that were left, so a countdown still running would
    // have raised timeouts.
    scheduler.advance(platform::Duration(10));
    QApplication::processEvents();
    EXPECT_EQ(card->timeouts, 0);
    EXPECT_EQ(card->countdown->size(), QSize(66, 34));
}

MIRELUNE_X_SERVER_TEST_F(AutomationConsoleIntegrationTest, AutomationConsoleOnXServer, ScreenshotsOfTheConsoleInEveryLook) {
    for (const ConsoleLook look : {ConsoleLook::island, ConsoleLook::panelLight, ConsoleLook::panelDark}) {
        SCOPED_TRACE(lookName(look));
        const std::string name = lookName(look);
        auto* card = new ConsoleCard(look, turnsTranscript(3) + "## Final answer\nRenamed all three notes.", false);
        const auto window = host(card, 60, 60, {460, 460});
        // Three turns have been fed in, but the feed settles on two visible steps. The height is
        // checked only after the movement has ended, as it may still be changing before.
        ASSERT_TRUE(settles([&] { return card->feed->model().visibleSteps().size() == 2 && !card->feed->isMoving(); }));
        EXPECT_EQ(card->feed->height(), 43);
        platform::ui::testing::saveScreenshot(*card, "console-collapsed-" + name);
        card->transcript->toggle("turn-3");
        // The number is the index of the section: the session is 0, the three turns of four
        // sections take 1 to 12, and the final answer is 13. Changing the number of turns changes
        // this id, while turn-3 goes by the turn's own number.
        card->transcript->toggle("final-13");
        pause();
        platform::ui::testing::saveScreenshot(*card, "console-expanded-" + name);
        platform::ui::testing::saveScreenshot(*card->feed, "step-feed-" + name);
        platform::ui::testing::saveScreenshot(*card->countdown, "countdown-" + name);
        EXPECT_EQ(card->countdown->size(), look == ConsoleLook::island ? QSize(59, 30) : QSize(66, 34));

        auto* confirmation = new ConfirmationCard(look);
        // Placed at 600 because the console card reaches from 60 to 520, so the two windows do not
        // overlap and the click lands on the right one.
        const auto confirmationWindow = host(confirmation, 600, 60, {420, 150});
        ASSERT_TRUE(confirmation->summary->moreButton());
        click(*confirmation->summary->moreButton(), confirmation->summary->moreButton()->rect().center());
        ASSERT_TRUE(settles([&] { return confirmation->summary->popover() && confirmation->summary->popover()->isVisible(); }));
        AutomationScriptPopover* popover = confirmation->summary->popover();
        // This popover opens above its button, unlike the one of the code button. QRect::bottom()
        // is the last row inside the rectangle, so 1 is added to get the edge that touches the
        // button.
        EXPECT_EQ(popover->geometry().bottom() + 1, confirmation->summary->moreButton()->mapToGlobal(QPoint(0, 0)).y());
        platform::ui::testing::saveScreenshot(*confirmation, "proposal-summary-" + name);
        platform::ui::testing::saveScreenshot(*popover, "proposal-popover-" + name);
        popover->close();
        // Lets the popover finish closing before the windows of this look are destroyed and the
        // next look puts its own in the same places.
        pause();
    }
}

}  // namespace
