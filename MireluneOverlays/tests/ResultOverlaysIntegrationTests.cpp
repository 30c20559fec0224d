/*
 * Shows the charge ring, the completion badge, the result panel and the error panel as real
 * windows and checks where they land and which input they take. A test places a window through the
 * overlay classes, waits until the server reports it at the expected spot, then sends pointer or
 * key input and waits for the effect. Overlay frames count y from the bottom of the screen and X
 * counts it from the top, so positions are converted before they are compared or clicked.
 */
#include <mireluneoverlays/DragLockChargeController.h>
#include <mireluneoverlays/DragLockChargeRingView.h>
#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>
#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>
#include <mireluneoverlays/TranscriptionResultOverlayPanel.h>
#include <mireluneoverlays/TranscriptionResultOverlayRootView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>

#include <platform/Accessibility.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/Screen.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/WindowBelow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace {

using namespace mireluneoverlays;
using platform::Point;
using platform::Rect;
using platform::testing::eventually;
using platform::testing::runCommand;
using platform::ui::OverlayWindow;

// Real windows on a private 1920 × 1080 X server managed by openbox, driven with xdotool, on the
// program's own clock.
class ResultOverlaysOnXServer : public ::testing::Test {
public:
    // The height 1080 is repeated in topLeft and in the pointer arithmetic of the tests, so a
    // change here must be made there too.
    static constexpr platform::testing::XServerSetup xServer{"1920x1080x24", true};

protected:
    ResultOverlaysOnXServer() { platform::ui::testing::ensureWidgetApplication(); }

    // Polls a condition and handles Qt's events before each check. The windows live on the test's
    // own thread, so without that they would neither appear nor react while the test waits. The
    // result is false when the time runs out.
    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        return eventually(
            [&] {
                QApplication::processEvents();
                return condition();
            },
            timeout);
    }
    // Lets the windows run for a set time. It serves where no condition can be awaited: to let a
    // picture develop before a screenshot, or to give an unwanted effect the time to show.
    static void pump(int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static std::string info(std::uint64_t window, const char* arguments = "") {
        return runCommand("xwininfo -id " + std::to_string(window) + " " + arguments).output;
    }
    // The window's top-left on the root, as xwininfo reads it.
    static Point absoluteOrigin(std::uint64_t window) {
        // Coordinates may be negative, hence the optional sign. When xwininfo reports no position,
        // the answer is (-1, -1), which lets a wait for another position go on polling.
        const std::string text = info(window);
        std::smatch x, y;
        if (!std::regex_search(text, x, std::regex("Absolute upper-left X:\\s+(-?\\d+)")) ||
            !std::regex_search(text, y, std::regex("Absolute upper-left Y:\\s+(-?\\d+)")))
            return {-1, -1};
        return {double(std::stoi(x[1])), double(std::stoi(y[1]))};
    }
    // Only the output is returned and the exit status is dropped, so a failed command shows up
    // later, as a wait that times out.
    static std::string xdotool(const std::string& arguments) { return runCommand("xdotool " + arguments).output; }
    // The overlay frame's top-left in the root's coordinates.
    static Point topLeft(const Rect& frame) { return {frame.origin.x, 1080 - frame.maxY()}; }
    static Point shifted(Point point, double dx, double dy) { return {point.x + dx, point.y + dy}; }
};

MIRELUNE_X_SERVER_TEST_F(ResultOverlaysIntegrationTest, ResultOverlaysOnXServer, TheRingSitsOnThePointerAndLetsClicksThrough) {
    // Fills the screen under the ring and counts the clicks that reach it.
    platform::ui::testing::WindowBelow below(0, 0, 1920, 1080);
    // Both pointers stay null until the factory has run, so they are read only after the started
    // phase was handled. The window then belongs to the panel, and the pointer holds only as long
    // as that panel lives.
    OverlayWindow* ringWindow = nullptr;
    DragLockChargeRingView* ring = nullptr;
    DragLockChargeController controller(
        [&](DragLockChargeModel& model) {
            auto window = std::make_unique<OverlayWindow>(platform::ui::statusWindowLevel + 2);
            // Must come before the move into the panel, which leaves the unique_ptr empty.
            ringWindow = window.get();
            ring = new DragLockChargeRingView(model);
            return std::make_unique<DragLockChargeOverlayPanel>(std::move(window), ring);
        },
        DragLockChargeController::pointerOf(platform::makeX11SyntheticInput(), [] { return platform::ui::Screen::main().frame.size.height; }));
    // The pointer is in place before the charge starts. The window's corner is expected 28 to the
    // left and 28 above it: 500 - 28 = 472 and 400 - 28 = 372.
    xdotool("mousemove 500 400");
    controller.handle(keelbase::DragLockChargePhase::started);
    ASSERT_TRUE(settles([&] { return ringWindow->QWidget::isVisible() && absoluteOrigin(ringWindow->winId()) == Point{472, 372}; }))
        << info(ringWindow->winId());
    pump(400);
    platform::ui::testing::saveScreenshot(*ring, "ring-charging");

    // No further phase is handled here, so the ring has to follow the pointer by itself, to 800 -
    // 28 = 772 and 300 - 28 = 272.
    xdotool("mousemove 800 300");
    ASSERT_TRUE(settles([&] { return absoluteOrigin(ringWindow->winId()) == Point{772, 272}; })) << info(ringWindow->winId());
    // The pointer is on the ring now, so the click counts below only if the ring's window lets it
    // pass.
    xdotool("click 1");
    EXPECT_TRUE(settles([&] { return below.clicks() == 1; }));

    controller.handle(keelbase::DragLockChargePhase::completed);
    // Kept short because the ring hides itself after the flash; a longer wait could miss it.
    pump(20);
    platform::ui::testing::saveScreenshot(*ring, "ring-flashing");
    EXPECT_TRUE(settles([&] { return !ringWindow->QWidget::isVisible(); }));
}

MIRELUNE_X_SERVER_TEST_F(ResultOverlaysIntegrationTest, ResultOverlaysOnXServer, TheBadgeDocksOnARealTerminalAndFollowsItOnTheRetry) {
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "80x24+200+150"});
    ASSERT_TRUE(xterm.waitForStarted());
    const auto pid = std::int32_t(xterm.processId());
    auto accessibility = platform::makeX11Accessibility();
    std::optional<platform::AccessibilityElement> terminal;
    // A started process need not have a window yet, so the lookup is repeated until it finds one,
    // and the condition stores the element for later use.
    ASSERT_TRUE(settles([&] { return (terminal = accessibility->mainWindow(pid)).has_value(); }, platform::testing::hangGuard));
    // Reads the terminal's frame anew on each call, so the answer moves with the terminal. These
    // coordinates grow downwards, which makes maxY the lower edge. A frame at (200, 150) of 500 ×
    // 320 gives x = 200 + 250 - 160 = 290 and y = 470 - 12 - 76 = 382.
    const auto expectedDock = [&] {
        const Rect frame{*accessibility->position(*terminal), *accessibility->size(*terminal)};
        return Point{std::round(frame.origin.x + frame.size.width / 2 - 160), std::round(frame.maxY() - 12 - 76)};
    };

    int closes = 0;
    // Shared, so the test can ask for the window's id and position while the badge uses it.
    auto window = std::make_shared<OverlayWindow>(platform::ui::floatingWindowLevel);
    const platform::ui::Screen screen = platform::ui::Screen::main();
    TerminalCompletionOverlayPanel badge("Renamed 214 photos by the date they were taken", {pid, "xterm", std::nullopt}, screen,
                                         [&] { ++closes; }, window, accessibility, screen.frame.size.height);
    badge.positionOnTerminalWindow();
    badge.retryPositioning(platform::Duration(0.4));
    window->orderFrontRegardless();
    ASSERT_TRUE(settles([&] { return absoluteOrigin(window->winId()) == expectedDock(); })) << info(window->winId());
    pump(300);
    platform::ui::testing::saveScreenshot(*badge.hostingView(), "badge-docked-on-xterm");

    const Point dockBeforeTheMove = expectedDock();
    xdotool("windowmove --sync " + std::to_string(terminal->id) + " 700 500");
    // The retry reads the terminal's frame once, so it starts only when the window manager has moved it.
    ASSERT_TRUE(settles([&] { return expectedDock() != dockBeforeTheMove; }));
    badge.retryPositioning(platform::Duration(0.4));
    EXPECT_TRUE(settles([&] { return absoluteOrigin(window->winId()) == expectedDock(); })) << info(window->winId());

    auto& countdown = static_cast<TerminalCompletionOverlayRootView*>(badge.hostingView())->countdown();
    // Qt's global coordinates start at the top left like those of X, so this point needs no
    // conversion.
    const QPoint pause = countdown.pauseButton().mapToGlobal(countdown.pauseButton().rect().center());
    xdotool("mousemove " + std::to_string(pause.x()) + " " + std::to_string(pause.y()) + " click 1");
    EXPECT_TRUE(settles([&] { return countdown.model().isCountdownCancelled(); }));
    // Pausing must not close the badge. A count that stays at zero can't be awaited, so the test
    // gives a wrong close 200 ms to happen.
    pump(200);
    EXPECT_EQ(closes, 0);
    xterm.kill();
    xterm.waitForFinished();
}

MIRELUNE_X_SERVER_TEST_F(ResultOverlaysIntegrationTest, ResultOverlaysOnXServer, ADraggedResultPanelStaysWhereItWasDropped) {
    // Declared before the panel, which keeps a pointer to it, so that it is destroyed after the
    // panel.
    VoiceCaptureOverlayModel model;
    model.set_transcriptionResultPresentation(
        TranscriptionResultPresentation{"Meet at the station at nine.", std::nullopt, std::nullopt, std::nullopt,
                                        TranscriptionResultPresentation::Mode::transcription, false});
    auto window = std::make_shared<OverlayWindow>(platform::ui::statusWindowLevel);
    const platform::ui::Screen screen = platform::ui::Screen::main();
    TranscriptionResultOverlayPanel panel(new TranscriptionResultOverlayRootView(model, screen), &model, screen, window);
    // The layout is refreshed before the panel is placed and again once it is shown. The frame is
    // read only after the second refresh, so it is the one the server should end up reporting.
    panel.refreshLayout();
    panel.positionOnTargetScreen(false);
    window->orderFrontRegardless();
    panel.refreshLayout();
    const Rect placed = window->frame();
    // Waits for the appearance as well as the position, so the drag does not start while the panel
    // is still coming up.
    ASSERT_TRUE(settles([&] { return absoluteOrigin(window->winId()) == topLeft(placed) && panel.hasAppeared(); })) << info(window->winId());
    pump(400);
    platform::ui::testing::saveScreenshot(*window, "result-panel-placed");

    // Pressed on the card's text and dragged 200 to the right and 300 up.
    const Point start{placed.origin.x + 60, 1080 - placed.maxY() + 40};
    // The drag goes in ten steps of 20 to the right and 30 up, 200 and 300 in all; up means a
    // smaller y in X. Every step is measured from the same truncated start, so the rounding drops
    // out and the shift is exact.
    xdotool("mousemove " + std::to_string(int(start.x)) + " " + std::to_string(int(start.y)) + " mousedown 1");
    for (int step = 1; step <= 10; ++step)
        xdotool("mousemove " + std::to_string(int(start.x) + 20 * step) + " " + std::to_string(int(start.y) - 30 * step));
    xdotool("mouseup 1");
    ASSERT_TRUE(settles([&] { return panel.hasUserDragged() && absoluteOrigin(window->winId()) == shifted(topLeft(placed), 200, -300); }))
        << info(window->winId());
    // Both calls would normally place the panel; after a drag they must leave it alone. The
    // position is already right at this moment, so the test waits 400 ms before it checks that
    // nothing moved.
    panel.refreshLayout();
    panel.positionOnTargetScreen(true);
    pump(400);
    EXPECT_EQ(absoluteOrigin(window->winId()), shifted(topLeft(placed), 200, -300));
}

MIRELUNE_X_SERVER_TEST_F(ResultOverlaysIntegrationTest, ResultOverlaysOnXServer, TheErrorPanelTakesTheKeyboardOnlyWhenClicked) {
    QLineEdit editor;
    editor.setGeometry(100, 100, 400, 40);
    editor.show();
    ASSERT_TRUE(settles([&] { return editor.isVisible() && editor.winId() != 0; }));
    // The editor must hold the keyboard before the panel appears, otherwise the test could not
    // show that the panel leaves it there.
    xdotool("windowactivate " + std::to_string(editor.winId()));
    ASSERT_TRUE(settles([&] { return editor.hasFocus(); }));

    VoiceCaptureOverlayModel model;
    int dismissals = 0;
    model.set_dismissSonatraErrorOverlay([&] { ++dismissals; });
    model.set_sonatraErrorStrings({"Capture failed", "Close"});
    // The raw text mixes a prefix with JSON, which gives the card a full JSON to unfold later.
    model.set_sonatraErrorPresentation(SonatraErrorPresentation(R"(Failed: {"error": {"message": "Quota exceeded"}})"));
    auto window = std::make_shared<OverlayWindow>(platform::ui::statusWindowLevel);
    SonatraErrorOverlayPanel panel(&model, platform::ui::Screen::main(), window);
    panel.refreshLayout();
    panel.positionOnTargetScreen();
    window->orderFrontRegardless();
    ASSERT_TRUE(settles([&] { return absoluteOrigin(window->winId()) == topLeft(window->frame()); })) << info(window->winId());
    pump(300);
    platform::ui::testing::saveScreenshot(*window, "error-panel-shown");

    // Showing the panel must not move the keyboard focus, so the typed word has to arrive in the
    // editor.
    EXPECT_EQ(std::stoull(xdotool("getwindowfocus")), editor.winId());
    xdotool("type --delay 20 hello");
    EXPECT_TRUE(settles([&] { return editor.text() == "hello"; })) << editor.text().toStdString();
    // The JSON is still folded here, so only the Return key below can account for its unfolding.
    EXPECT_FALSE(panel.card().showFullJSON());

    // On the card's padding, away from its sign and its button.
    const Rect frame = window->frame();
    xdotool("mousemove " + std::to_string(int(frame.origin.x + 34)) + " " + std::to_string(int(1080 - frame.maxY() + 34)) + " click 1");
    // The click gives the panel the keyboard, and the pause lets the focus change arrive before
    // keys are sent. Return then unfolds the JSON and Escape dismisses the panel, once.
    pump(200);
    xdotool("key Return");
    EXPECT_TRUE(settles([&] { return panel.card().showFullJSON(); }));
    xdotool("key Escape");
    EXPECT_TRUE(settles([&] { return dismissals == 1; }));
    EXPECT_EQ(editor.text(), "hello");
}

}  // namespace
