/*
 * Checks the error card's logic and its panel without widgets: text sizes come from a fake
 * measurer, time from a manual scheduler and window calls from a fake port. An error set on the
 * overlay model reaches the card, which counts down to a dismissal, pauses while hovered or while
 * details are open, and reports through the model's callbacks. The panel turns keys into detail
 * requests or dismissals, and requests travel through the interaction model to the card. It also
 * fits the card into the screen, places it and keeps a place the user dragged it to. Counters in
 * the fixtures record what came back.
 */
#include "ResultOverlayTestValues.h"

#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>
#include <mireluneoverlays/SonatraErrorOverlayInteractionModel.h>
#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/FakeWindowPort.h>

#include <Qt>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
using platform::Duration;
using platform::Rect;
using platform::Size;
using platform::ui::WindowEvent;
using platform::ui::testing::FakeWindowPort;

// Text before the JSON is part of the case: the object has to be found inside the message. The
// next error holds no JSON and so has no details to open.
const char* nestedError = R"(Request failed: {"error": {"message": "Quota exceeded", "code": 429}})";
const char* plainError = "The microphone is not available";

// The message counts only as a string inside an object named error at the top level; every other
// shape gives nullopt, as does JSON that cannot be parsed.
TEST(SonatraErrorNestedMessageTest, OnlyAStringAtErrorMessage) {
    struct Case {
        const char* name;
        std::optional<std::string> json;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"error.message as a string", R"({"error": {"message": "Quota exceeded"}})", "Quota exceeded"},
        {"message at the top level", R"({"message": "Quota exceeded"})", std::nullopt},
        {"an array", R"([{"error": {"message": "Quota exceeded"}}])", std::nullopt},
        {"error that is no object", R"({"error": "Quota exceeded"})", std::nullopt},
        {"message that is no string", R"({"error": {"message": 429}})", std::nullopt},
        {"invalid JSON", R"({"error": {"message": )", std::nullopt},
        {"no JSON", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nestedErrorMessage(c.json), c.expected) << c.name;
}

TEST(SonatraErrorOverlayMetricsTest, SizesFollowTheFontAndTheVisibleWidth) {
    struct Case {
        double fontSize;
        double visibleWidth;
        SonatraErrorOverlayMetrics expected;
    };
    // The numbers fit a card of 520 plus 12 for each point above 13, held to half the visible
    // width less 88 and to at least 220. At 20 points that is 520 + 7 × 12 = 604; at 900 wide, 450
    // − 88 = 362; at 300 wide, 62 rises to 220. A font of 10 counts as 13. The ring line is 0.08
    // of the button: 35 × 0.08 = 2.8.
    const Case cases[] = {
        {13, 1440, {520, 13, 11, 28, 14, 2.24}},
        {13, 900, {362, 13, 11, 28, 14, 2.24}},
        {20, 1440, {604, 20, 18, 35, 21, 2.8}},
        {10, 300, {220, 13, 11, 28, 14, 2.24}},
    };
    for (const Case& c : cases) {
        const auto metrics = SonatraErrorOverlayMetrics::of(c.fontSize, plainScreen(c.visibleWidth));
        EXPECT_EQ(metrics.cardWidth, c.expected.cardWidth) << c.fontSize << " " << c.visibleWidth;
        EXPECT_EQ(metrics.headerFontSize, c.expected.headerFontSize);
        EXPECT_EQ(metrics.reminderFontSize, c.expected.reminderFontSize);
        EXPECT_EQ(metrics.buttonSize, c.expected.buttonSize);
        EXPECT_EQ(metrics.iconFontSize, c.expected.iconFontSize);
        // The line width is a computed fraction, so it is compared with a tolerance while the
        // others must match exactly.
        EXPECT_NEAR(metrics.ringLineWidth, c.expected.ringLineWidth, 1e-12);
    }
}

// A card over the overlay model on the manual clock, with the model's callbacks recorded.
class SonatraErrorOverlayCardTest : public ::testing::Test {
protected:
    SonatraErrorOverlayCardTest() {
        // Counts the request but leaves the error in the model, so the card stays up and a second
        // automatic dismissal would be noticed.
        model.set_dismissSonatraErrorOverlay([this] { ++dismissals; });
        model.set_keepSonatraErrorOverlayVisible([this] { ++keeps; });
    }
    SonatraErrorOverlayCardModel& show(const char* error) {
        model.set_sonatraErrorPresentation(SonatraErrorPresentation(error));
        // Only the first call builds a card. Later calls replace the error under the same card,
        // which is how the tests reach its reaction to a second error.
        if (!card) card = std::make_unique<SonatraErrorOverlayCardModel>(&model, plainScreen(), interaction, [this] { ++layouts; });
        start = scheduler.uptime();
        return *card;
    }
    // Just past the count's tick `n` since the card was last shown or its error replaced.
    void tickTo(int n) { scheduler.advance(start + Duration(0.05 * n + 1e-6) - scheduler.uptime()); }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
    VoiceCaptureOverlayModel model;
    SonatraErrorOverlayInteractionModel interaction;
    // Declared after the model, the interaction model and the scheduler it works with, and
    // therefore destroyed before them.
    std::unique_ptr<SonatraErrorOverlayCardModel> card;
    // Zero point of tickTo, which aims at an absolute time: tick 121 means start + 6.05 s and a
    // microsecond more, so rounding cannot leave the clock just short of the tick. It advances by
    // the difference from the present time, so the ticks given must grow until the next show.
    Duration start{0};
    int dismissals = 0, keeps = 0, layouts = 0;
};

TEST_F(SonatraErrorOverlayCardTest, AnUntouchedCardDismissesOnceAtTick121) {
    show(plainError);
    tickTo(120);
    EXPECT_EQ(dismissals, 0);
    // 120 ticks of 0.05 s make up the 6 s count, yet the card goes only on the tick after them.
    EXPECT_GT(card->remainingAutoDismissDuration(), 0);
    tickTo(121);
    EXPECT_EQ(dismissals, 1);
    tickTo(400);
    EXPECT_EQ(dismissals, 1);
    card->dismiss();
    card->dismiss();
    // The once-only rule holds for the countdown; each direct call to dismiss passes on another
    // request, giving 1 + 2.
    EXPECT_EQ(dismissals, 3);
}

TEST_F(SonatraErrorOverlayCardTest, TheHoveredCardWaitsAndLeavingResumesTheCount) {
    // Hovered before the first tick, so the ring is still full after 400 ticks, or 20 s.
    show(plainError).setHovered(true);
    tickTo(400);
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(card->ringProgress(), 1);

    // Entering 2 s in and leaving 5 s later leaves 4 s to count.
    model.set_sonatraErrorPresentation(std::nullopt);
    show(plainError);
    // Clearing the error also forgets the pointer; otherwise the next card would begin paused.
    EXPECT_FALSE(card->isOverlayHovered());
    tickTo(40);
    card->setHovered(true);
    tickTo(140);
    card->setHovered(false);
    tickTo(220);
    EXPECT_EQ(dismissals, 0);
    // The 100 ticks between 40 and 140 do not count, which moves the dismissal from tick 121 to
    // 221.
    tickTo(221);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SonatraErrorOverlayCardTest, OpenDetailsPauseTheCountAndClosingThemResumesIt) {
    show(nestedError);
    EXPECT_TRUE(card->isHeaderClickable());
    EXPECT_EQ(card->headerTitle(), "Quota exceeded");
    tickTo(20);
    interaction.requestDetails();
    EXPECT_TRUE(card->showFullJSON());
    EXPECT_EQ(card->headerTitle(), *model.sonatraErrorPresentation()->structured.rawJSON);
    // Opening the details asks the model to keep the overlay, while closing them does not, so this
    // count stays at 1 below. Both directions ask for a new layout.
    EXPECT_EQ(keeps, 1);
    EXPECT_EQ(layouts, 1);
    const double paused = card->remainingAutoDismissDuration();
    tickTo(320);
    EXPECT_EQ(card->remainingAutoDismissDuration(), paused);
    interaction.requestDetails();
    EXPECT_FALSE(card->showFullJSON());
    EXPECT_EQ(keeps, 1);
    EXPECT_EQ(layouts, 2);
    // The 100 ticks left go on from where they stopped.
    tickTo(420);
    EXPECT_EQ(dismissals, 0);
    // Details were open from tick 20 to tick 320, so the dismissal comes 300 ticks late: 121 + 300
    // = 421.
    tickTo(421);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SonatraErrorOverlayCardTest, AnErrorWithoutANestedMessageHasNoDetails) {
    show(plainError);
    EXPECT_FALSE(card->isHeaderClickable());
    interaction.requestDetails();
    // Both ways in, the request and the direct toggle, must be refused, and neither may cause a
    // layout.
    card->toggleDetails();
    EXPECT_FALSE(card->showFullJSON());
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(card->headerTitle(), SonatraErrorPresentation(plainError).message());
}

TEST_F(SonatraErrorOverlayCardTest, ASecondErrorRestartsTheRingAndKeepsOpenDetailsOfAnotherNestedOne) {
    show(nestedError);
    tickTo(60);
    // 60 of 120 ticks are gone, so half the ring is left.
    EXPECT_NEAR(card->ringProgress(), 0.5, 1e-9);
    interaction.requestDetails();
    show(R"(Again: {"error": {"message": "Still over quota"}})");
    EXPECT_EQ(card->ringProgress(), 1);
    // Open details survive when one error directly replaces another and the new one has details of
    // its own.
    EXPECT_TRUE(card->showFullJSON());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(SonatraErrorOverlayCardTest, AnErrorWithoutANestedMessageOverOpenDetailsReturnsToTheSummary) {
    show(nestedError);
    interaction.requestDetails();
    ASSERT_TRUE(card->showFullJSON());
    tickTo(200);
    // Taken after the details were opened, so that only the layout caused by the new error is
    // counted.
    const int layoutsBefore = layouts;
    show(plainError);
    EXPECT_FALSE(card->showFullJSON());
    EXPECT_EQ(layouts, layoutsBefore + 1);
    EXPECT_EQ(card->headerTitle(), SonatraErrorPresentation(plainError).message());
    tickTo(120);
    EXPECT_EQ(dismissals, 0);
    // Open details had paused the count. Falling back to the summary must release that pause, and
    // the new error gets its full 121 ticks.
    tickTo(121);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SonatraErrorOverlayCardTest, TheRemoteHint) {
    show(plainError);
    EXPECT_EQ(card->reminderText(), std::nullopt);
    model.set_connectedRemoteName(std::string("Living Room Remote"));
    // The name is set while the card is up, so the hint has to be read from the model afresh and
    // not fixed when the card is made.
    EXPECT_EQ(card->reminderText(), "Press Back on Living Room Remote to close this pop-up.");
    model.set_connectedRemoteName(std::string());
    EXPECT_EQ(card->reminderText(), "Press Back on  to close this pop-up.");
}

TEST_F(SonatraErrorOverlayCardTest, AClearedErrorStopsTheCountdownAndTheNextOneStartsAfresh) {
    show(nestedError);
    interaction.requestDetails();
    model.set_sonatraErrorPresentation(std::nullopt);
    tickTo(200);
    EXPECT_EQ(dismissals, 0);
    show(nestedError);
    // After a cleared error the next one starts with its details closed, unlike an error that
    // replaces another directly.
    EXPECT_FALSE(card->showFullJSON());
    EXPECT_EQ(card->ringProgress(), 1);
}

class SonatraErrorOverlayPanelTest : public ::testing::Test {
protected:
    SonatraErrorOverlayPanelTest() {
        model.set_dismissSonatraErrorOverlay([this] { ++dismissals; });
        // The error is in the model before a panel is built, so a new panel has content to measure
        // from the start.
        model.set_sonatraErrorPresentation(SonatraErrorPresentation(nestedError));
    }
    SonatraErrorOverlayPanel& panel(platform::ui::Screen screen = plainScreen()) {
        // A second call builds the new panel before the old one is destroyed, and both use the
        // same window port. Tests that loop over screens rely on this replacement.
        panel_ = std::make_unique<SonatraErrorOverlayPanel>(&model, std::move(screen), windowPort, SonatraErrorOverlayPanel::RootViewFactory{});
        return *panel_;
    }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    static WindowEvent key(int code, std::string text = {}) { return {WindowEvent::Kind::keyPress, {}, code, std::move(text)}; }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
    VoiceCaptureOverlayModel model;
    std::shared_ptr<FakeWindowPort> windowPort = std::make_shared<FakeWindowPort>();
    // A shorthand for the shared port; it must stay below windowPort, because members are
    // initialised in order of declaration.
    FakeWindowPort& window = *windowPort;
    std::unique_ptr<SonatraErrorOverlayPanel> panel_;
    int dismissals = 0;
};

TEST_F(SonatraErrorOverlayPanelTest, AStatusWindowThatTakesTheKeyboardOnlyOnAClick) {
    // Construction alone has to set all of this up; no layout or placement has been asked for yet.
    panel();
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_TRUE(window.takesKeyboardOnClick());
    EXPECT_TRUE(window.movableByBackground());
    EXPECT_EQ(window.inputRegion(), std::nullopt);
    EXPECT_EQ(window.frame().size, (Size{388, 148}));
}

TEST(SonatraErrorOverlayPanelSizeTest, TheFittingSizeKeepsTheCardWithinItsBounds) {
    struct Case {
        const char* name;
        Size natural;
        double fontSize;
        double visibleWidth;
        double visibleHeight;
        Size expected;
    };
    // The minimum is 336 by 116 up to 13 points and grows by 8 and 3 per point: at 16, 336 + 24 =
    // 360 and 116 + 9 = 125. Half the visible width caps the width and beats the minimum, so 600
    // gives 300. The height cap is 875 − 96 = 779, but here the minimum wins: 150 − 96 = 54
    // becomes 116.
    const Case cases[] = {
        {"a narrow card gets the minimum width", {300, 200}, 13, 1440, 875, {336, 200}},
        {"a wide card gets half the visible width", {900, 200}, 13, 1440, 875, {720, 200}},
        {"below 672 the panel is exactly half as wide", {300, 200}, 13, 600, 875, {300, 200}},
        {"below 672 a wide card too", {900, 200}, 13, 600, 875, {300, 200}},
        {"the minimum at 16", {10, 10}, 16, 1440, 875, {360, 125}},
        {"the minimum at 13", {10, 10}, 13, 1440, 875, {336, 116}},
        {"the minimum below 13", {10, 10}, 11, 1440, 875, {336, 116}},
        {"a tall card is cut to the visible height less 96", {400, 2000}, 13, 1440, 875, {400, 779}},
        {"unless the minimum alone is taller", {400, 2000}, 13, 1440, 150, {400, 116}},
    };
    for (const Case& c : cases) {
        // The full frame is 25 taller than the visible one, so a size taken from the wrong
        // rectangle would fail the tall case.
        const platform::ui::Screen screen{{{0, 0}, {c.visibleWidth, c.visibleHeight + 25}}, {{0, 0}, {c.visibleWidth, c.visibleHeight}}, 0, {}, {}, 1};
        EXPECT_EQ(SonatraErrorOverlayPanel::fittingSize(c.natural, c.fontSize, screen), c.expected) << c.name;
    }
}

TEST_F(SonatraErrorOverlayPanelTest, TheCardsNaturalSizeIsItsWidthWithItsMargins) {
    // The card's own width from the metrics, 520 or 362, plus 88 for the margins on both sides
    // together.
    EXPECT_EQ(panel(plainScreen(1440, 900)).fittingContentSize().width, 520 + 88);
    EXPECT_EQ(panel(plainScreen(900, 900)).fittingContentSize().width, 362 + 88);
}

TEST_F(SonatraErrorOverlayPanelTest, PlacementAtTheBottomCentre) {
    struct Case {
        const char* name;
        platform::ui::Screen screen;
        Rect expected;
    };
    const platform::ui::Screen offset{{{1440, -200}, {1000, 800}}, {{1440, -160}, {1000, 735}}, 0, {}, {}, 1};
    // On 1440 the panel is 608 wide, so x is 720 − 304 = 416. On the offset screen it is 500 wide:
    // x is 1440 + 250 = 1690 and y is −160 + 36 = −124. On 80 it is 40 wide, and the centred x of
    // 20 is raised to the margin of 24.
    const Case cases[] = {
        {"centred, 36 above the visible bottom", plainScreen(1440, 900), {{416, 36}, {608, 0}}},
        {"a second screen below the first: y is not clamped", offset, {{1690, -124}, {500, 0}}},
        {"too wide for the margins: the left margin", plainScreen(80, 900), {{24, 36}, {40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel(c.screen).positionOnTargetScreen();
        // Only the origin and the width are compared, as the height depends on the text.
        EXPECT_EQ(window.frame().origin, c.expected.origin);
        EXPECT_EQ(window.frame().size.width, c.expected.size.width);
    }
}

TEST_F(SonatraErrorOverlayPanelTest, ADraggedPanelKeepsItsPlaceButResizesAndVisibleRefreshesCoalesce) {
    panel().refreshLayout();
    panel_->positionOnTargetScreen();
    window.orderFrontRegardless();
    // The first drag event marks the panel as dragged and fixes the starting point; the next one
    // moves it by the difference.
    window.deliver({WindowEvent::Kind::leftDrag, {500, 100}});
    EXPECT_TRUE(panel_->hasUserDragged());
    window.deliver({WindowEvent::Kind::leftDrag, {520, 130}});
    window.deliver({WindowEvent::Kind::leftRelease, {520, 130}});
    const platform::Point dropped = window.frame().origin;
    // Placed at (416, 36) and dragged by (20, 30).
    EXPECT_EQ(dropped, (platform::Point{436, 66}));
    const auto before = window.frameChanges().size();
    panel_->presentDetails();
    panel_->refreshLayout();
    advance(0.01);
    // Starts the wait again. The resize is absent at 25 ms and done at 27 ms, which fits a wait of
    // about 16 ms from this call; counted from the first request it would have been over before 25
    // ms.
    panel_->refreshLayout();
    advance(0.015);
    EXPECT_EQ(window.frameChanges().size(), before);
    advance(0.002);
    // The details' taller box, in one resize, at the dropped place.
    ASSERT_EQ(window.frameChanges().size(), before + 1);
    EXPECT_EQ(window.frame().origin, dropped);
    EXPECT_EQ(window.frame().size, panel_->fittingContentSize());
    EXPECT_TRUE(panel_->card().showFullJSON());
}

TEST_F(SonatraErrorOverlayPanelTest, KeysAskForTheDetailsOrDismissAndOthersPassOn) {
    struct Case {
        const char* name;
        WindowEvent event;
        bool consumed;
        int details;
        int dismissals;
    };
    // Either the key code or the typed text is enough, so a key such as M with a carriage return
    // acts like Return. Keys that match neither are left unconsumed for others to handle.
    const Case cases[] = {
        {"Return", key(Qt::Key_Return, "\r"), true, 1, 0},
        {"Space", key(Qt::Key_Space, " "), true, 1, 0},
        {"keypad Enter", key(Qt::Key_Enter, "\r"), true, 1, 0},
        {"Escape", key(Qt::Key_Escape, "\x1b"), true, 0, 1},
        {"Backspace", key(Qt::Key_Backspace, "\b"), true, 0, 1},
        {"Delete", key(Qt::Key_Delete, "\x7f"), true, 0, 1},
        {"another key typing a carriage return", key(Qt::Key_M, "\r"), true, 1, 0},
        {"another key typing a space", key(Qt::Key_unknown, " "), true, 1, 0},
        {"another key typing an escape", key(Qt::Key_BracketLeft, "\x1b"), true, 0, 1},
        {"another key typing a backspace", key(Qt::Key_H, "\b"), true, 0, 1},
        {"another key typing a delete", key(Qt::Key_unknown, "\x7f"), true, 0, 1},
        {"a letter", key(Qt::Key_A, "a"), false, 0, 0},
        {"an arrow", key(Qt::Key_Left), false, 0, 0},
    };
    panel();
    for (const Case& c : cases) {
        // One panel serves all the rows, so each row is judged by the change in the two counters
        // and not by their totals.
        const auto requests = panel_->interactionModel().detailsRequestID();
        const int dismissed = dismissals;
        EXPECT_EQ(panel_->handleKeyDown(c.event), c.consumed) << c.name;
        EXPECT_EQ(panel_->interactionModel().detailsRequestID() - requests, c.details) << c.name;
        EXPECT_EQ(dismissals - dismissed, c.dismissals) << c.name;
    }
    // Through the window's hook, Return twice shows the details and the summary again.
    const bool shown = panel_->card().showFullJSON();
    window.deliver(key(Qt::Key_Return, "\r"));
    EXPECT_EQ(panel_->card().showFullJSON(), !shown);
    window.deliver(key(Qt::Key_Return, "\r"));
    EXPECT_EQ(panel_->card().showFullJSON(), shown);
}

TEST(SonatraErrorOverlayPanelOrphanTest, WithoutItsModelADismissKeyIsConsumedAndDoesNothing) {
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
    auto model = std::make_unique<VoiceCaptureOverlayModel>();
    int dismissals = 0;
    model->set_dismissSonatraErrorOverlay([&] { ++dismissals; });
    auto window = std::make_shared<FakeWindowPort>();
    SonatraErrorOverlayPanel panel(model.get(), plainScreen(), window, SonatraErrorOverlayPanel::RootViewFactory{});
    // The panel was given a plain pointer, so it has to notice by itself that the model is gone
    // before it acts on the key.
    model.reset();
    EXPECT_TRUE(panel.handleKeyDown({WindowEvent::Kind::keyPress, {}, Qt::Key_Escape, "\x1b"}));
    EXPECT_EQ(dismissals, 0);
}

}  // namespace
