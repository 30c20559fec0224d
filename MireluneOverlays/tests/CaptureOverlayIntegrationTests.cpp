#include <mireluneoverlays/ConfirmationActionLine.h>
#include <mireluneoverlays/SonatraStatusOverlayContentView.h>
#include <mireluneoverlays/StatusOverlayCardViews.h>
#include <mireluneoverlays/VoiceCaptureOverlayHostingView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/console/AutomationConsoleCapsuleButton.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/testing/PatternedDesktop.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

namespace {

using namespace mireluneoverlays;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using platform::Rect;
using platform::testing::runCommand;
using Phase = VoiceCaptureOverlayPhase;

const base::UUID liveRequest = base::UUID::random();

// A top-level window of this program under the overlays, counting the presses that reach it.
class PressTarget final : public QWidget {
public:
    PressTarget() {
        setGeometry(0, 0, 1920, 1080);
        show();
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The window as it shows over a white desktop.
QImage overWhiteDesktop(QWidget& window) {
    const QImage grabbed = window.grab().toImage();
    QImage composed(grabbed.size(), QImage::Format_RGB32);
    composed.setDevicePixelRatio(grabbed.devicePixelRatio());
    composed.fill(Qt::white);
    QPainter(&composed).drawImage(QPoint(0, 0), grabbed);
    return composed;
}

// The contrast white text would have over the lightest backdrop behind `widget`: each pixel row's
// most common colour is the backdrop there.
double whiteTextContrastBehind(const QImage& image, QWidget& window, const QWidget& widget) {
    const double scale = image.devicePixelRatio();
    const QRect local(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const QRect area = QRect(std::lround(local.x() * scale), std::lround(local.y() * scale), std::lround(local.width() * scale),
                             std::lround(local.height() * scale))
                           .intersected(image.rect());
    double weakest = 21;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::map<QRgb, int> counts;
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
        const QRgb backdrop = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
        weakest = std::min(weakest, platform::ui::testing::contrastRatio(Qt::white, QColor(backdrop)));
    }
    return weakest;
}

class CaptureOverlayOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1920x1080x24", true};

protected:
    CaptureOverlayOnXServer() {
        screen = platform::ui::Screen::current().front();
        model->set_cancelAutomation([this] { ++cancels; });
        model->set_saveSiriOverlayOrigin([this](const platform::Point&) { ++saves; });
        model->set_hideOverlayPanels([this] { window.orderOut(); });
        VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
        model->set_strings(strings);
    }

    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        return platform::testing::eventually(
            [&] {
                QApplication::processEvents();
                return condition();
            },
            timeout);
    }
    static void pause(int milliseconds) { settles([] { return false; }, std::chrono::milliseconds(milliseconds)); }

    void setStyle(const std::string& style) {
        model->set_overlayStyle(style);
        model->set_resolvedStyle(resolvedVoiceOverlayStyle(style));
    }
    void capture(Phase phase) {
        const bool recording = phase == Phase::armed || phase == Phase::listening;
        model->set_isSonatraCapturing(phase == Phase::listening);
        model->set_stage(recording ? VoiceCaptureStage::recording(liveRequest, VoiceCapturePurpose::transcription())
                         : phase == Phase::transcribing ? VoiceCaptureStage::transcribing(liveRequest, VoiceCapturePurpose::transcription())
                                                        : VoiceCaptureStage::processing(liveRequest, VoiceCapturePurpose::transcription()));
        model->set_presentation(VoiceCaptureOverlayPresentation{phase, phase == Phase::listening ? 0.03f : 0.0f});
        model->set_peakLevel(phase == Phase::listening ? 0.03f : 0.0f);
    }
    void show() {
        if (!panel) panel = std::make_shared<VoiceCaptureOverlayPanel>(model, screen, window, pasteboard);
        model->set_shouldShow(true);
        window.orderFrontRegardless();
        panel->refreshLayout();
        settleFrame();
    }
    // The window's size once the layout pass has run: the content's fitting size in the style's
    // bounds. The console keeps the size its user gives it.
    bool hasLaidOutSize() const {
        if (panel->isUsingAutomationConsoleChrome()) return true;
        const auto size = VoiceCaptureOverlayPanel::fittingContentSize(model.get(), screen, panel->hostingView().fittingSize());
        return window.frame().size == VoiceCaptureOverlayPanel::boundedContentSize(size, model.get(), screen);
    }
    // Waits for the debounced pass and its frame animation: the content's queued rebuild first,
    // then until the window has the size the pass gives it and holds still.
    void settleFrame() {
        platform::testing::processEvents();
        ASSERT_TRUE(settles([&] { return hasLaidOutSize(); })) << window.frame().size.width << "x" << window.frame().size.height;
        for (int tries = 0; tries < 40; ++tries) {
            const Rect before = window.frame();
            pause(150);
            if (window.frame() == before) return;
        }
    }
    // The window's top-left on the X screen and its size.
    Rect xGeometry(WId id) const {
        const std::string text = runCommand("xwininfo -id " + std::to_string(id)).output;
        const auto number = [&](const char* label) {
            std::smatch match;
            return std::regex_search(text, match, std::regex(std::string(label) + ":\\s+(-?\\d+)")) ? std::stod(match[1]) : -1.0;
        };
        return {{number("Absolute upper-left X"), number("Absolute upper-left Y")}, {number("Width"), number("Height")}};
    }
    // The frame in X's top-left coordinates, widened to whole pixels as the window is.
    Rect expectedXGeometry() const {
        const Rect frame = window.frame();
        const QRect aligned = QRectF(frame.origin.x, 1080 - frame.maxY(), frame.size.width, frame.size.height).toAlignedRect();
        return {{double(aligned.x()), double(aligned.y())}, {double(aligned.width()), double(aligned.height())}};
    }
    std::string readClipboard() {
        QProcess xclip;
        xclip.start("xclip", {"-o", "-selection", "clipboard"});
        settles([&] { return xclip.state() == QProcess::NotRunning; });
        return xclip.readAllStandardOutput().toStdString();
    }

    // The application, on the private server, before any widget below.
    bool application = (platform::ui::testing::ensureWidgetApplication(), true);
    platform::ui::Screen screen;
    std::shared_ptr<VoiceCaptureOverlayModel> model = std::make_shared<VoiceCaptureOverlayModel>();
    platform::ui::OverlayWindow window;
    platform::ui::ClipboardPasteboard pasteboard;
    std::shared_ptr<VoiceCaptureOverlayPanel> panel;
    int cancels = 0;
    int saves = 0;
};

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, EveryStyleStandsWhereItsPlacementPutsItInEachCapturePhase) {
    ASSERT_EQ(screen.frame, (Rect{{0, 0}, {1920, 1080}}));
    for (const std::string style : {"siri", "dynamicIsland", "top", "bottom"}) {
        setStyle(style);
        panel.reset();
        for (const Phase phase : {Phase::armed, Phase::listening, Phase::transcribing, Phase::processing}) {
            capture(phase);
            show();
            ASSERT_TRUE(settles([&] { return xGeometry(window.winId()) == expectedXGeometry(); }))
                << style << " " << xGeometry(window.winId()).origin.x << "," << xGeometry(window.winId()).origin.y << " "
                << xGeometry(window.winId()).size.width << "x" << xGeometry(window.winId()).size.height << " want " << expectedXGeometry().origin.x
                << "," << expectedXGeometry().origin.y << " " << expectedXGeometry().size.width << "x" << expectedXGeometry().size.height;
            const Rect placed = xGeometry(window.winId());
            EXPECT_NEAR(placed.origin.x, (1920 - placed.size.width) / 2, 0.5) << style;
            // The island and the capturing top capsule hang from the top edge; the bottom capsule
            // keeps 10 points from the bottom, the orb 20.
            const bool fromTop = style == "dynamicIsland" || style == "top";
            const double edge = fromTop ? placed.origin.y : 1080 - (placed.origin.y + placed.size.height);
            EXPECT_EQ(edge, fromTop ? 0 : style == "bottom" ? 10 : 20) << style;
            const char* names[] = {"idle", "armed", "listening", "transcribing", "processing"};
            platform::ui::testing::saveScreenshot(window, style + "-" + names[int(phase)]);
        }
    }
}

// No compositing manager runs on this server: around what each style draws (its rounded bottom
// corners) the desktop shows, not black.
MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, WithoutACompositorEachStyleShowsTheDesktopAroundWhatItDraws) {
    platform::ui::testing::PatternedDesktop desktop;
    desktop.show();
    capture(Phase::listening);
    for (const std::string style : {"siri", "dynamicIsland", "top", "bottom"}) {
        SCOPED_TRACE(style);
        setStyle(style);
        panel.reset();
        show();
        const QRect frame = window.geometry();
        const std::vector<QPoint> corners{frame.bottomLeft() + QPoint(1, -1), frame.bottomRight() + QPoint(-1, -1)};
        auto showsDesktopAtTheCorners = [&] {
            const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return std::ranges::all_of(corners, [&](QPoint corner) {
                return shown.pixelColor(corner) == platform::ui::testing::PatternedDesktop::colourAt(corner);
            });
        };
        EXPECT_TRUE(settles(showsDesktopAtTheCorners, std::chrono::seconds(30)));
        platform::ui::testing::saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0, frame.x() - 20, frame.y() - 20,
                                                                                          frame.width() + 40, frame.height() + 40)
                                                  .toImage(),
                                              style + "-over-a-light-desktop");
    }
}

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, ClicksPassThroughACapturingCapsuleAndTheIslandsTransparentArea) {
    PressTarget below;
    pause(300);
    setStyle("top");
    capture(Phase::listening);
    show();
    const Rect capsule = xGeometry(window.winId());
    runCommand("xdotool mousemove " + std::to_string(int(capsule.origin.x + capsule.size.width / 2)) + " " +
               std::to_string(int(capsule.origin.y + capsule.size.height / 2)) + " click 1");
    EXPECT_TRUE(settles([&] { return below.presses == 1; }));

    setStyle("dynamicIsland");
    model->set_stage(VoiceCaptureStage::idle());
    model->set_resultSummary(std::string("Copied to the clipboard"));
    panel->refreshLayout();
    settleFrame();
    const Rect island = xGeometry(window.winId());
    ASSERT_GT(island.size.height, 300);  // the transparent 460 × 500 panel
    runCommand("xdotool mousemove " + std::to_string(int(island.origin.x + island.size.width / 2)) + " " +
               std::to_string(int(island.origin.y + 400)) + " click 1");
    EXPECT_TRUE(settles([&] { return below.presses == 2; }));
    platform::ui::testing::saveScreenshot(window, "island-result");
}

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, DraggingTheOrbMovesThePanelAndSavesItsOriginOnce) {
    setStyle("siri");
    capture(Phase::listening);
    show();
    const Rect before = xGeometry(window.winId());
    // Without a compositing manager the window is only what it draws: the press waits for the orb.
    ASSERT_TRUE(settles([&] { return window.grab().toImage().pixelColor(window.rect().center()).alpha() == 255; }));
    const int x = int(before.origin.x + before.size.width / 2), y = int(before.origin.y + before.size.height / 2);
    runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
    pause(100);
    for (int step = 1; step <= 5; ++step) {
        runCommand("xdotool mousemove " + std::to_string(x - 40 * step) + " " + std::to_string(y - 20 * step));
        pause(40);
    }
    runCommand("xdotool mouseup 1");
    ASSERT_TRUE(settles([&] { return saves == 1; }));
    const Rect after = xGeometry(window.winId());
    EXPECT_EQ(after.origin.x, before.origin.x - 200);
    EXPECT_EQ(after.origin.y, before.origin.y - 100);
    EXPECT_TRUE(panel->hasUserDraggedSiriOverlay());
    pause(200);
    EXPECT_EQ(saves, 1);

    setStyle("dynamicIsland");
    panel = std::make_shared<VoiceCaptureOverlayPanel>(model, screen, window, pasteboard);
    panel->refreshLayout();
    pause(300);
    const Rect island = xGeometry(window.winId());
    const int ix = int(island.origin.x + island.size.width / 2), iy = 10;
    runCommand("xdotool mousemove " + std::to_string(ix) + " " + std::to_string(iy) + " mousedown 1 mousemove " + std::to_string(ix - 100) +
               " 200 mouseup 1");
    pause(300);
    EXPECT_EQ(xGeometry(window.winId()), island);
    EXPECT_EQ(saves, 1);
}

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, TheConsoleIsAManagedWindowThatACloseRequestCancels) {
    model->set_automationTaskTitle(std::string("Tidy the desktop"));
    model->set_stage(VoiceCaptureStage::automationRunning(liveRequest));
    model->set_progressDetail(std::string("Looking at the desktop"));
    show();
    ASSERT_TRUE(settles([&] { return runCommand("wmctrl -l").output.find("AI Automation: Tidy the desktop") != std::string::npos; }));
    // The window manager's view of it: the client window wmctrl lists under that title.
    std::smatch listed;
    const std::string windows = runCommand("wmctrl -l").output;
    ASSERT_TRUE(std::regex_search(windows, listed, std::regex("(0x[0-9a-f]+) .*AI Automation: Tidy the desktop")));
    const std::string client = listed[1];
    const std::string hints = runCommand("xprop -id " + client + " WM_NORMAL_HINTS").output;
    EXPECT_NE(hints.find("program specified minimum size: 360 by 148"), std::string::npos) << hints;
    EXPECT_NE(hints.find("program specified maximum size: 960 by 540"), std::string::npos) << hints;
    platform::ui::testing::saveScreenshot(window, "console-running");

    runCommand("wmctrl -c 'AI Automation: Tidy the desktop'");
    EXPECT_TRUE(settles([&] { return cancels == 1; }));
    pause(300);
    EXPECT_NE(runCommand("xwininfo -id " + client).output.find("IsViewable"), std::string::npos);
    EXPECT_EQ(cancels, 1);
}

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, CopyResultPutsTheTextOnTheClipboard) {
    model->set_stage(VoiceCaptureStage::automationCompleted(liveRequest));
    model->set_terminalContent(VoiceCaptureOverlayTerminalContent{"  total 0\n"});
    model->set_progressDetail(std::string("Listed the folder"));
    show();
    pause(300);
    auto* card = dynamic_cast<AutomationConsoleCardView*>(panel->hostingView().content().stageWidget());
    ASSERT_NE(card, nullptr);
    auto* copy = card->button(StatusOverlayCards::ConsoleButton::copyResult);
    ASSERT_NE(copy, nullptr);
    platform::ui::testing::saveScreenshot(window, "console-completed");
    const QPoint centre = copy->mapToGlobal(copy->rect().center());
    runCommand("xdotool mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " click 1");
    ASSERT_TRUE(settles([&] {
        auto* now = dynamic_cast<AutomationConsoleCardView*>(panel->hostingView().content().stageWidget());
        auto* button = now ? now->button(StatusOverlayCards::ConsoleButton::copyResult) : nullptr;
        return button && button->model().title == "Copied";
    }));
    EXPECT_EQ(readClipboard(), "  total 0\n");
    platform::ui::testing::saveScreenshot(window, "console-copied");
}

MIRELUNE_X_SERVER_TEST_F(CaptureOverlayIntegrationTest, CaptureOverlayOnXServer, TheConfirmationAndResultCards) {
    setStyle("top");
    VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
    model->set_strings(strings);
    model->set_stage(VoiceCaptureStage::awaitingAutomationConfirmation(liveRequest));
    model->set_pendingAutomationSummary(VoiceCaptureOverlayAutomationSummary{
        "List the files in Downloads", keelbase::AutomationScriptProposal{"List Downloads", "ls -la ~/Downloads", std::nullopt},
        std::string("Script in the terminal"), std::string("Model: a local one"), std::nullopt});
    show();
    platform::ui::testing::saveScreenshot(window, "confirmation");
    // The action rows lie where the card's gradient fades; what is behind them still lets white text read.
    const QImage shown = overWhiteDesktop(window);
    const auto rows = window.findChildren<ConfirmationActionLine*>();
    ASSERT_EQ(rows.size(), 2);
    for (ConfirmationActionLine* row : rows) EXPECT_GE(whiteTextContrastBehind(shown, window, *row), 4.5) << row->text().toStdString();
    const auto drawn = panel->hostingView().drawnRegion(window.frame().size);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GT(drawn.front().size.width, 200) << window.frame().size.width << "x" << window.frame().size.height << " hint "
                                             << panel->hostingView().content().sizeHint().width() << " shown "
                                             << int(panel->hostingView().content().content().contentForStage());

    setStyle("dynamicIsland");
    panel->refreshLayout();
    settleFrame();
    platform::ui::testing::saveScreenshot(window, "confirmation-island");

    setStyle("top");
    model->set_stage(VoiceCaptureStage::idle());
    model->set_resultSummary(std::string("Text inserted"));
    model->set_resultDetail(std::string("12 words in the editor"));
    panel->refreshLayout();
    settleFrame();
    platform::ui::testing::saveScreenshot(window, "result");
}

}  // namespace
