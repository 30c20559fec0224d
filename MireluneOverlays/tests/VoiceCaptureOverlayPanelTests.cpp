/*
 * Checks the overlay's window: how large it should be, where it goes, and how a live panel applies
 * both. The first tests call static functions of the panel class with a model and a screen, where
 * a null model is allowed. The later ones build a panel on a fake window, change the model, call
 * refreshLayout and read what the window recorded. On a visible window a refresh is delayed, so
 * the manual scheduler has to be advanced before the result shows; a hidden window gets it at
 * once. Coordinates grow upwards from the bottom left.
 */
#include <mireluneoverlays/VoiceCaptureOverlayHostingView.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/console/AutomationConfirmationWindowLayout.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace mireluneoverlays;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::ui::testing::FakeWindowPort;
using Panel = VoiceCaptureOverlayPanel;
namespace layout = VoiceCaptureOverlayLayout;

const base::UUID panelRequest = base::UUID::random();
VoiceCaptureStage panelRecording() { return VoiceCaptureStage::recording(panelRequest, VoiceCapturePurpose::transcription()); }

// 1512 × 982 with a 200 × 32 notch; the visible frame leaves out a 32-point menu bar and a 60-point dock.
platform::ui::Screen panelScreen() { return {{{0, 0}, {1512, 982}}, {{0, 60}, {1512, 890}}, 32, 656, 656, 2}; }

// The model stores the two values separately, and the panel tests need them to agree. An unknown
// name such as "Fancy" keeps its raw string but is sized as siri.
void setStyle(VoiceCaptureOverlayModel& model, const std::string& style) {
    model.set_overlayStyle(style);
    model.set_resolvedStyle(resolvedVoiceOverlayStyle(style));
}

TEST(VoiceCaptureOverlayPanelSizeTest, TheNineRules) {
    platform::ui::testing::FakeTextMeasurer measurer{7};
    const auto screen = panelScreen();
    // 1512 × 0.32 = 483.84, so the clamp gives 440. This is the collapsed console size, and it
    // also serves when there is no model.
    const Size plain{std::clamp(1512 * 0.32, 360.0, 440.0), 156};
    EXPECT_EQ(Panel::fittingContentSize(nullptr, screen), plain);

    VoiceCaptureOverlayModel model;
    const auto running = VoiceCaptureStage::automationRunning(panelRequest);
    model.set_stage(running);
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), plain);
    model.set_isAutomationConsoleDetailsExpanded(true);
    // 890 × 0.36 = 320.4 rounds to 320; the height follows the visible frame, not the 982 of the
    // screen.
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{560, std::round(890 * 0.36)}));

    model.set_stage(VoiceCaptureStage::awaitingAutomationConfirmation(panelRequest));
    setStyle(model, "Fancy");
    // The confirmation has its own size, which comes before both the style and the details flag,
    // still set from above.
    EXPECT_EQ(Panel::fittingContentSize(&model, screen),
              AutomationConfirmationWindowLayout::contentSize(std::nullopt, model.strings(), model.panelFontSize(), screen));

    model.set_stage(panelRecording());
    model.set_shouldShow(true);  // no presentation: armed follows shouldShow
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{172, 48}));
    // The width is set for one exact string, so this must be the same text as the presentation's.
    // The armed width then grows from 172 to 300 + 24 + 28 = 352.
    measurer.setWidth("Hold the remote's microphone button", 300);
    model.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::armed, 0, "Hold the remote's microphone button"});
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{300 + 24 + 28, 48}));
    model.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::listening});
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{193, 193}));

    setStyle(model, "dynamicIsland");
    // Recording without a prompt in progress gives the island 460 × 500. An active prompt id
    // switches it to a size measured from the hint: 40 + 24 + 20 + 48 = 132, raised to the 180
    // minimum.
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{460, 500}));
    measurer.setWidth("Polish", 40);
    model.set_promptHintText(std::string("Polish"));
    model.set_activeSelectedTextPromptProcessingID(std::string("p"));
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{std::max(40.0 + 24 + 20 + 48, 180.0), 64}));
    model.set_panelFontSize(30);
    EXPECT_EQ(Panel::fittingContentSize(&model, screen).height, 70);

    setStyle(model, "top");
    const Size host = layout::standardCaptureHostContentSize(model.transcriptionFontSize(), 200, 1512);
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), host);  // capture stages keep the host size at least
}

TEST(VoiceCaptureOverlayPanelSizeTest, TheMeasuredCapsule) {
    platform::ui::testing::FakeTextMeasurer measurer{7};
    const auto screen = panelScreen();
    VoiceCaptureOverlayModel model;
    setStyle(model, "bottom");
    model.set_stage(VoiceCaptureStage::idle());  // outside capture the host size is no floor
    const double f = model.transcriptionFontSize();
    const double textMax = std::min(f / 11 * 420, 1512.0 - 80);

    model.set_partialText(std::string("short words"));
    const Size flow = layout::measureTokenFlow("short words", f, textMax - 40, std::nullopt, false);
    const double meta = 34 + 40;
    // The capsule is as wide as its widest row plus 24. The text row adds 46 to the flow, so the
    // 74-point metadata row decides only for a flow narrower than 28 points. The flow counts for
    // at most 250 in height.
    EXPECT_EQ(Panel::fittingContentSize(&model, screen),
              (Size{std::max(meta, flow.width + 46) + 24, 40 + std::min(flow.height, 250.0) + 8 + 24}));

    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "word ";
    model.set_partialText(longText);
    EXPECT_EQ(Panel::fittingContentSize(&model, screen).width, textMax + 24);  // the full width

    // The text is 1500 characters long; truncation removes the a's and leaves b's behind an
    // ellipsis. Passing the full text to contentSize must give the panel's size, so both have to
    // truncate alike.
    const std::string cut = std::string(300, 'a') + " " + std::string(1199, 'b');
    model.set_partialText(cut);
    const auto shown = layout::truncatedLiveText(cut, f, false, 200, 1512);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->starts_with("…"));
    EXPECT_EQ(shown->find('a'), std::string::npos);
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), layout::contentSize(cut, std::nullopt, f, 200, 32, false, 1512));
}

TEST(VoiceCaptureOverlayPanelSizeTest, BoundsAndPredicates) {
    const auto screen = panelScreen();
    VoiceCaptureOverlayModel model;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Panel::boundedContentSize({172, 48}, &model, screen), (Size{193, 193}));  // Siri never below the orb square
    EXPECT_EQ(Panel::boundedContentSize({400, 48}, &model, screen), (Size{400, 193}));
    // NaN and infinity both fall back to the minimum; infinity is not clamped to the maximum, as
    // the finite 5000 is below.
    EXPECT_EQ(Panel::boundedContentSize({nan, inf}, &model, screen), (Size{193, 193}));
    EXPECT_EQ(Panel::boundedContentSize({nan, 10}, nullptr, screen), (Size{48, 32}));
    EXPECT_EQ(Panel::boundedContentSize({5000, 5000}, nullptr, screen), (Size{1512 - 48, 890 - 24}));
    model.set_stage(VoiceCaptureStage::automationCompleted(panelRequest));
    // A console stage drops the 193-point orb minimum although the style is still siri.
    EXPECT_EQ(Panel::boundedContentSize({10, 10}, &model, screen), (Size{48, 32}));

    struct Case {
        std::string style;
        VoiceCaptureStage stage;
        bool standardHost;
    };
    const Case cases[] = {
        {"top", panelRecording(), true},
        {"bottom", VoiceCaptureStage::processing(panelRequest, VoiceCapturePurpose::transcription()), true},
        {"bottom", VoiceCaptureStage::idle(), false},
        {"Fancy", panelRecording(), false},  // sized as Siri, but no standard host
        {"siri", panelRecording(), false},
    };
    for (const Case& c : cases) {
        setStyle(model, c.style);
        model.set_stage(c.stage);
        EXPECT_EQ(Panel::usesStandardCaptureHost(&model), c.standardHost) << c.style;
    }
    setStyle(model, "Fancy");
    model.set_stage(panelRecording());
    model.set_shouldShow(true);
    model.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::listening});
    EXPECT_EQ(Panel::fittingContentSize(&model, screen), (Size{193, 193}));
    model.set_partialText(std::string("live"));
    EXPECT_FALSE(Panel::isLiveTranscriptionResize(&model));
    setStyle(model, "top");
    EXPECT_TRUE(Panel::isLiveTranscriptionResize(&model));
    EXPECT_FALSE(Panel::usesStandardCaptureHost(nullptr));
    // The minimum is 360 × 148. One dimension under it is enough, and meeting it exactly does not
    // count as below.
    EXPECT_TRUE(Panel::isContentSizeBelowMinimum(nullptr, {359, 500}));
    EXPECT_FALSE(Panel::isContentSizeBelowMinimum(nullptr, {360, 148}));
}

TEST(VoiceCaptureOverlayPanelPlacementTest, OriginsByStyleAndARememberedOrbPulledInside) {
    const auto screen = panelScreen();
    VoiceCaptureOverlayModel model;
    const Size size{300, 100};
    struct Case {
        std::string style;
        VoiceCaptureStage stage;
        Point expected;
    };
    // The centred x is (1512 − 300) / 2 = 606, and the visible frame runs from y 60 to 950.
    // Capturing cuts the bottom gap from 20 to 10 and the top gap from 10 to 0. The island hangs
    // from the screen's own top edge at 982.
    const Case cases[] = {
        {"bottom", VoiceCaptureStage::idle(), {606, 60 + 20}},
        {"bottom", panelRecording(), {606, 60 + 10}},  // the capturing capsule's inset
        {"siri", panelRecording(), {606, 80}},
        {"Fancy", panelRecording(), {606, 80}},
        {"top", VoiceCaptureStage::idle(), {606, 950 - 100 - 10}},
        {"top", panelRecording(), {606, 950 - 100}},
        {"dynamicIsland", panelRecording(), {606, 982 - 100}},  // over the menu bar
    };
    for (const Case& c : cases) {
        setStyle(model, c.style);
        model.set_stage(c.stage);
        EXPECT_EQ(Panel::placementOrigin(&model, screen, size), c.expected) << c.style;
    }
    EXPECT_EQ(Panel::placementOrigin(nullptr, screen, size), (Point{606, 80}));  // no model: siri
    setStyle(model, "siri");
    // A remembered origin is pulled inside margins of 24 at the sides and 12 above and below: 950
    // − 12 − 100 = 838 at the top, 60 + 12 = 72 at the bottom.
    model.set_siriOverlayOrigin(Point{-500, 5000});
    EXPECT_EQ(Panel::placementOrigin(&model, screen, size), (Point{24, 950 - 12 - 100}));
    model.set_siriOverlayOrigin(Point{5000, -5000});
    EXPECT_EQ(Panel::placementOrigin(&model, screen, size), (Point{1512 - 24 - 300, 72}));
    // With a width of 1500 the right limit is 1512 − 24 − 1500 = −12, which lies left of the left
    // margin. The orb then takes the left margin, while consoleOrigin takes the limit and goes to
    // −12.
    EXPECT_EQ(Panel::placementOrigin(&model, screen, {1500, 100}).x, 24);  // too wide: the left margin
    EXPECT_EQ(Panel::consoleOrigin(screen, {1500, 100}), (Point{1512 - 1500 - 24, 60 + 72}));  // the upper bound wins
    EXPECT_EQ(Panel::consoleOrigin(screen, {400, 900}), (Point{556, 950 - 900 - 48}));
}

// Panels are given the fixture's window and pasteboard, so those members have to outlive them; the
// panels are locals of the tests and are destroyed first. Several panels may share one window and
// one model.
class VoiceCaptureOverlayPanelUiTest : public ::testing::Test {
protected:
    VoiceCaptureOverlayPanelUiTest() {
        platform::ui::testing::ensureWidgetApplication();
        model->set_cancelAutomation([this] { ++cancels; });
        model->set_saveSiriOverlayOrigin([this](const Point& origin) { saved.push_back(origin); });
        model->set_refreshSiriTextLayout([this] { ++siriRefreshes; });
    }
    // The override is global and would otherwise carry over into later tests.
    ~VoiceCaptureOverlayPanelUiTest() override { platform::ui::setReduceMotionOverride(std::nullopt); }

    std::unique_ptr<Panel> makePanel() { return std::make_unique<Panel>(model, panelScreen(), window, pasteboard); }
    void advance(double seconds) { scheduler.advance(platform::Duration(seconds)); }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::FakeTextMeasurer measurer{7};
    std::shared_ptr<VoiceCaptureOverlayModel> model = std::make_shared<VoiceCaptureOverlayModel>();
    FakeWindowPort window;
    platform::testing::InMemoryPasteboard pasteboard;
    int cancels = 0;
    int siriRefreshes = 0;
    std::vector<Point> saved;
};

TEST_F(VoiceCaptureOverlayPanelUiTest, CreationPlacesTheInitialContentAndHostsTransparently) {
    setStyle(*model, "dynamicIsland");
    auto panel = makePanel();
    // A new island starts at 320 × 32, centred: 756 − 160 = 596 across and 982 − 32 = 950 up.
    EXPECT_EQ(window.frame(), (Rect{{1512 / 2 - 160, 982 - 32}, {320, 32}}));
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_EQ(window.hosted(), panel->hostingView().container());
    EXPECT_FALSE(window.movableByBackground());
    EXPECT_FALSE(panel->hostingView().allowsDragToMove);

    setStyle(*model, "siri");
    model->set_siriOverlayOrigin(Point{-400, -400});  // taken as it is; the first pass pulls it in
    auto siri = makePanel();
    EXPECT_EQ(window.frame().origin, (Point{-400, -400}));
    EXPECT_TRUE(window.movableByBackground());
    siri->refreshLayout();
    EXPECT_EQ(window.frame().origin, (Point{24, 72}));
}

TEST_F(VoiceCaptureOverlayPanelUiTest, TheTwoChromes) {
    setStyle(*model, "top");
    model->set_stage(panelRecording());
    auto panel = makePanel();
    panel->refreshLayout();
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_TRUE(window.ignoresMouseEvents());  // the capturing capsule is click-through
    EXPECT_FALSE(window.managedResizing());
    EXPECT_FALSE(window.movableByBackground());

    // Set before the console stage begins, to show that entering it clears the flag. If it stayed
    // set, the frame would be 560 × 320 and not 440 × 156.
    model->set_isAutomationConsoleDetailsExpanded(true);
    model->set_automationTaskTitle(std::string("  Tidy the desktop \n"));
    model->set_stage(VoiceCaptureStage::automationRunning(panelRequest));
    panel->refreshLayout();
    EXPECT_TRUE(panel->isUsingAutomationConsoleChrome());
    EXPECT_EQ(window.level(), platform::ui::floatingWindowLevel);
    EXPECT_FALSE(window.ignoresMouseEvents());
    EXPECT_TRUE(window.movableByBackground());
    EXPECT_FALSE(window.inputRegion());
    EXPECT_FALSE(model->isAutomationConsoleDetailsExpanded());  // a console opens collapsed
    // The largest size is half the visible frame, 1512 / 2 by 890 / 2, and the title is the
    // trimmed task name behind a fixed prefix.
    EXPECT_EQ(window.managedResizing(), (platform::ui::ManagedResizing{{360, 148}, {756, 445}, "AI Automation: Tidy the desktop"}));
    EXPECT_EQ(window.frame(), (Rect{Panel::consoleOrigin(panelScreen(), {440, 156}), {440, 156}}));

    model->set_stage(VoiceCaptureStage::idle());
    panel->refreshLayout();
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_FALSE(window.managedResizing());
    EXPECT_FALSE(window.ignoresMouseEvents());
    model->set_automationTaskTitle(std::string(" "));
    EXPECT_EQ(panel->automationWindowTitle(), "AI Automation");
}

TEST_F(VoiceCaptureOverlayPanelUiTest, ANewConsoleFadesInUnlessMotionIsReduced) {
    // The panel settles in idle first, so the change under test is the switch to the console. The
    // orderOut at the end leaves the window hidden for the second round.
    for (const bool reduce : {false, true}) {
        platform::ui::setReduceMotionOverride(reduce);
        model->set_stage(VoiceCaptureStage::idle());
        auto panel = makePanel();
        window.orderFrontRegardless();
        panel->refreshLayout();
        advance(0.02);
        const std::size_t before = window.frameChanges().size();
        model->set_stage(VoiceCaptureStage::automationCompleted(panelRequest));
        panel->refreshLayout();
        // Long enough for the delayed refresh but not for the fade, so alpha is still on its way
        // while its target is already 1. With reduced motion there is no fade to wait for.
        advance(0.017);
        EXPECT_EQ(window.targetAlpha(), 1) << reduce;
        if (reduce) {
            EXPECT_EQ(window.alpha(), 1);
        } else {
            EXPECT_LT(window.alpha(), 1);
        }
        for (std::size_t i = before; i < window.frameChanges().size(); ++i) EXPECT_FALSE(window.frameChanges()[i].animated) << reduce;
        advance(0.2);
        EXPECT_EQ(window.alpha(), 1);
        window.orderOut();
    }
}

// A size change on a visible window normally animates, as the next test shows. Here the phase and
// then the style change the size, and advance(0.02) lets the delayed refresh run after each of
// them.
TEST_F(VoiceCaptureOverlayPanelUiTest, UnderReduceMotionNoFrameAnimates) {
    platform::ui::setReduceMotionOverride(true);
    setStyle(*model, "siri");
    model->set_stage(panelRecording());
    auto panel = makePanel();
    window.orderFrontRegardless();
    model->set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::armed});
    panel->refreshLayout();
    advance(0.02);
    setStyle(*model, "dynamicIsland");
    panel->refreshLayout();
    advance(0.02);
    for (const auto& change : window.frameChanges()) EXPECT_FALSE(change.animated);
}

TEST_F(VoiceCaptureOverlayPanelUiTest, RefreshesDebounceOnAVisiblePanelAndApplyAtOnceOnAHiddenOne) {
    setStyle(*model, "dynamicIsland");
    model->set_stage(VoiceCaptureStage::idle());
    auto panel = makePanel();
    // Each step widens the hint by 10 characters, or 70 points, so no two refreshes give the same
    // frame; an equal frame would set nothing and upset the counts.
    const auto islandWidths = [this](int step) { model->set_promptHintText(std::string(std::size_t(60 + 10 * step), 'x')); };
    std::size_t before = window.frameChanges().size();
    for (int step = 0; step < 3; ++step) {
        islandWidths(step);
        panel->refreshLayout();
    }
    EXPECT_EQ(window.frameChanges().size(), before + 3);

    window.orderFrontRegardless();
    advance(0.05);
    before = window.frameChanges().size();
    for (int step = 3; step < 6; ++step) {
        islandWidths(step);
        panel->refreshLayout();
        advance(0.005);
    }
    EXPECT_EQ(window.frameChanges().size(), before);
    // At 0.005 + 0.012 = 0.017 seconds after the last refresh, the three requests have become one
    // change with the newest hint: 110 × 7 + 24 + 48 = 842.
    advance(0.012);
    ASSERT_EQ(window.frameChanges().size(), before + 1);
    EXPECT_EQ(window.frameChanges().back().frame.size.width, 110 * 7 + 24 + 48);
    EXPECT_TRUE(window.frameChanges().back().animated);
    EXPECT_EQ(window.frameChanges().back().duration, 0.18);
}

TEST_F(VoiceCaptureOverlayPanelUiTest, ACloseInAConsoleStageCancelsTheAutomationAndKeepsTheWindow) {
    model->set_stage(VoiceCaptureStage::automationRunning(panelRequest));
    auto panel = makePanel();
    window.orderFrontRegardless();
    // False means that the close was refused: in a console stage it cancels the automation
    // instead, and the window stays. The panel's own close() below behaves the same way.
    EXPECT_FALSE(window.requestClose());
    EXPECT_EQ(cancels, 1);
    panel->close();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(window.isVisible());
    model->set_stage(VoiceCaptureStage::idle());
    EXPECT_TRUE(window.requestClose());
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(VoiceCaptureOverlayPanelUiTest, ASiriDragSavesTheOriginAndMovesRefreshTheTextOnce) {
    using Kind = platform::ui::WindowEvent::Kind;
    auto panel = makePanel();
    window.deliver({Kind::leftRelease, {}});
    EXPECT_TRUE(saved.empty());  // no drag yet
    window.deliver({Kind::leftDrag, {10, 10}});
    // Stands in for the move that the window system makes during a drag; the release then saves
    // the origin the frame has at that moment.
    window.setFrame({{300, 200}, window.frame().size});
    window.deliver({Kind::leftRelease, {}});
    EXPECT_TRUE(panel->hasUserDraggedSiriOverlay());
    EXPECT_EQ(saved, (std::vector<Point>{Point{300, 200}}));

    // Runs whatever the drag has queued, so that the count starts from zero. The five moves after
    // it collapse into one refresh.
    advance(0);
    siriRefreshes = 0;
    for (int i = 0; i < 5; ++i) window.setFrame({{300.0 + i, 200}, window.frame().size});
    advance(0);
    EXPECT_EQ(siriRefreshes, 1);

    // The style is still siri, so here it is the console stage that keeps a drag from counting;
    // for the island below it is the style.
    model->set_stage(VoiceCaptureStage::automationRunning(panelRequest));
    auto console = std::make_unique<Panel>(model, panelScreen(), window, pasteboard);
    window.deliver({Kind::leftDrag, {10, 10}});
    EXPECT_FALSE(console->hasUserDraggedSiriOverlay());

    setStyle(*model, "dynamicIsland");
    model->set_stage(panelRecording());
    auto island = std::make_unique<Panel>(model, panelScreen(), window, pasteboard);
    window.deliver({Kind::leftDrag, {10, 10}});
    window.deliver({Kind::leftRelease, {}});
    EXPECT_FALSE(island->hasUserDraggedSiriOverlay());
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(VoiceCaptureOverlayPanelUiTest, AnEqualFrameStillSyncsTheHostedContent) {
    setStyle(*model, "bottom");
    auto panel = makePanel();
    panel->refreshLayout();
    // The first pass has settled the frame, so the second computes an equal one and records no
    // change, even though the widgets are resized by hand in between.
    const std::size_t before = window.frameChanges().size();
    panel->hostingView().container()->resize(1, 1);
    panel->hostingView().resize(1, 1);
    panel->refreshLayout();
    EXPECT_EQ(window.frameChanges().size(), before);  // nothing set
    EXPECT_EQ(panel->hostingView().size(), panel->hostingView().container()->size());
}

}  // namespace
