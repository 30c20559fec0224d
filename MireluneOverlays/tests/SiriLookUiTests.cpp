/*
 * Checks the text bubble, the orb and the status pill as real widgets, and the panel that sizes
 * its window to the bubble. Content goes in as a presentation value holding names, live text and
 * style, and comes out as visibility, a size hint or a reported size. Widgets sit on a coloured
 * backdrop that owns them, animations run on a manual scheduler, and several tests save a
 * screenshot besides their checks. The last test joins model, panel, root view and window port, so
 * a size travels the full way from the bubble to the window frame.
 */
#include <mireluneoverlays/SiriLiquidFlowOrbView.h>
#include <mireluneoverlays/SiriOrbMetadataOverlay.h>
#include <mireluneoverlays/SiriTextOverlayRootView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <platform/ui/testing/FakeWindowPort.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using platform::Duration;

// Built with the program's other globals, before a fixture has made the widget application, so
// resolving a style must not depend on one.
const OverlayTranscriptionTextStyle siriStyle = OverlayTranscriptionTextStyle::resolve("siri", platform::ui::ColorScheme::dark);

// Works on plain values, with neither widgets nor a clock. Spacing follows the names alone: 10
// when a name with visible characters is present, otherwise 2, whether or not there is live text.
TEST(SiriOrbMetadataOverlayTest, ContentSpacingAndVisibility) {
    struct Case {
        const char* name;
        SiriTextOverlayPresentation content;
        bool hasContent, hasMetadata;
        double spacing;
    };
    const Case cases[] = {
        {"white space only, no names", {std::nullopt, std::nullopt, std::string("  \n")}, false, false, 2},
        {"a prompt and live text", {std::string("Polish"), std::nullopt, std::string("hello")}, true, true, 10},
        {"a microphone and live text", {std::nullopt, std::string("USB Microphone"), std::string("hello")}, true, true, 10},
        {"live text only", {std::nullopt, std::nullopt, std::string("hello")}, true, false, 2},
        {"an empty name counts as none", {std::string(""), std::string(""), std::nullopt}, false, false, 2},
        {"a blank name counts as none", {std::string(" "), std::string("\t\n"), std::nullopt}, false, false, 2},
        {"a blank name over live text", {std::string(" "), std::nullopt, std::string("hello")}, true, false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.content.hasContent(), c.hasContent) << c.name;
        EXPECT_EQ(c.content.hasMetadata(), c.hasMetadata) << c.name;
        EXPECT_EQ(c.content.spacing(), c.spacing) << c.name;
    }
}

class SiriLookUiTest : public ::testing::Test {
protected:
    // Runs before a test body creates its first QWidget, which Qt allows only once an application
    // object exists.
    SiriLookUiTest() { platform::ui::testing::ensureWidgetApplication(); }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
};

TEST_F(SiriLookUiTest, TheBubbleStaysThinkingAfterItsTextClears) {
    QWidget backdrop;
    backdrop.setStyleSheet("background: #3a4a5a");
    // The backdrop is the parent and deletes the bubble when it leaves scope, so the tests do not
    // delete it themselves.
    auto* bubble = new SiriOrbMetadataOverlay({std::string("Polish"), std::string("MacBook Microphone"), std::nullopt, 15, siriStyle, 420, true},
                                              &backdrop);
    backdrop.show();
    EXPECT_FALSE(bubble->hasReceivedTranscriptionText());
    bubble->setContent({std::string("Polish"), std::string("MacBook Microphone"), std::string("Please summarise the meeting notes"), 15,
                        siriStyle, 420, true});
    EXPECT_TRUE(bubble->hasReceivedTranscriptionText());
    bubble->resize(bubble->sizeHint());
    // Leaves 20 pixels of backdrop on each side of the bubble once it is moved to (20, 20).
    backdrop.resize(bubble->sizeHint() + QSize(40, 40));
    bubble->move(20, 20);
    advance(0.3);
    platform::ui::testing::saveScreenshot(backdrop, "bubble-prompt-microphone-text");
    bubble->setContent({std::string("Polish"), std::string("MacBook Microphone"), std::nullopt, 15, siriStyle, 420, true});
    // The flag records that text has arrived at some time, not that text is present now; the
    // bubble stays visible because its two names still give it content.
    EXPECT_TRUE(bubble->hasReceivedTranscriptionText());
    EXPECT_TRUE(bubble->isVisible());

    // White space is no content, so with both names gone as well nothing is left to show and the
    // bubble hides itself.
    bubble->setContent({std::nullopt, std::nullopt, std::string(" "), 15, siriStyle, 420, true});
    EXPECT_FALSE(bubble->isVisible());
}

// A name of only white space gets no row: the bubble, and the panel's guess of its size before
// it is measured, are those of its live text alone.
TEST_F(SiriLookUiTest, ABlankNameAddsNoRowToTheBubble) {
    // The yardstick for both blank cases: the same text, style and width limit with no names at
    // all.
    const SiriOrbMetadataOverlay textOnly({std::nullopt, std::nullopt, std::string("hello there"), 15, siriStyle, 420, true});
    platform::ui::testing::FakeWindowPort window;
    const VoiceCaptureSiriTextOverlayPanel panel({{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}}, window);
    const SiriTextOverlayPresentation blankNames[] = {
        {std::string("  "), std::nullopt, std::string("hello there"), 15, siriStyle, 420, true},
        {std::nullopt, std::string(" \t"), std::string("hello there"), 15, siriStyle, 420, true},
    };
    for (const auto& content : blankNames) {
        const SiriOrbMetadataOverlay bubble(content);
        EXPECT_EQ(bubble.sizeHint(), textOnly.sizeHint());
        EXPECT_EQ(panel.fallbackSize(content), panel.fallbackSize(textOnly.content()));
    }
    // A real name must make the bubble taller; without this check the equal sizes above could also
    // come from names that add no height.
    const SiriOrbMetadataOverlay named({std::string("Polish"), std::nullopt, std::string("hello there"), 15, siriStyle, 420, true});
    EXPECT_GT(named.sizeHint().height(), textOnly.sizeHint().height());
}

TEST_F(SiriLookUiTest, BubblesInTokenBulkAndChineseText) {
    std::string long_;
    // Each round adds 30 letters and spaces, the number and a space: 10 × 32 + 30 × 33 = 1310
    // characters, far too many for one line at the width limit.
    for (int i = 0; i < 40; ++i) long_ += "and then we talked about item " + std::to_string(i) + " ";
    struct Case {
        const char* name;
        std::string text;
        bool gradient;
        std::optional<std::string> promptName;
    };
    for (const Case& c : {Case{"bubble-token-mode", "Remind me to call Anna at five", true}, Case{"bubble-bulk-mode", long_, false},
                          Case{"bubble-chinese", "明天下午三点提醒我给安娜打电话", true},
                          Case{"bubble-blank-prompt", "Remind me to call Anna at five", true, std::string("  ")}}) {
        QWidget backdrop;
        backdrop.setStyleSheet("background: #3a4a5a");
        auto* bubble =
            new SiriOrbMetadataOverlay({c.promptName, std::string("USB Microphone"), c.text, 15, siriStyle, 420, c.gradient}, &backdrop);
        backdrop.show();
        // Lets the bubble run for a moment before its size hint is read, since the widget and the
        // backdrop are both sized from that hint.
        advance(0.1);
        bubble->resize(bubble->sizeHint());
        backdrop.resize(bubble->sizeHint() + QSize(40, 40));
        bubble->move(20, 20);
        advance(0.3);
        // 420 is the limit given in the content and 28 the allowance around it, so even the long
        // text must wrap within 448.
        EXPECT_LE(bubble->sizeHint().width(), 420 + 28) << c.name;
        platform::ui::testing::saveScreenshot(backdrop, c.name);
    }
}

TEST_F(SiriLookUiTest, TheOrbInItsThreeModesAndTheArmedPill) {
    struct Case {
        const char* name;
        platform::ui::OrbMode mode;
        platform::ui::AudioBands bands;
    };
    for (const Case& c : {Case{"orb-idle", platform::ui::OrbMode::idle, {}}, Case{"orb-listening", platform::ui::OrbMode::listening, {0.9f, 0.6f, 0.3f}},
                          Case{"orb-working", platform::ui::OrbMode::working, {}}}) {
        QWidget backdrop;
        backdrop.setStyleSheet("background: #1c2430");
        backdrop.resize(193, 193);
        auto* orb = new SiriLiquidFlowOrbView(&backdrop);
        // The orb is asked to show while its backdrop is still hidden, so the 0.8 s below count
        // from the time the widgets are on screen.
        orb->update(c.mode, c.bands, true);
        backdrop.show();
        advance(0.8);  // settled, revealed and faded in
        EXPECT_TRUE(orb->orb().isDisplayVisible()) << c.name;
        EXPECT_EQ(orb->orb().mode(), c.mode) << c.name;
        EXPECT_EQ(orb->orb().requiredViewSize(), QSizeF(193, 193));
        platform::ui::testing::saveScreenshot(backdrop, c.name);
    }
    QWidget backdrop;
    backdrop.setStyleSheet("background: #1c2430");
    // The pill has no expectations; this part only saves its picture, with the backdrop cut to the
    // pill's own size hint.
    auto* pill = new SiriOrbStatusOverlay("Hold mic to talk", &backdrop);
    pill->resize(pill->sizeHint());
    backdrop.resize(pill->sizeHint());
    backdrop.show();
    platform::ui::testing::saveScreenshot(backdrop, "armed-pill");
}

TEST_F(SiriLookUiTest, TheRootViewReportsTheBubbleSize) {
    SiriTextOverlayPanelState state;
    // Declared before the root view, whose callback appends to it by reference, and so still alive
    // when the view is destroyed.
    std::vector<platform::Size> reports;
    SiriTextOverlayRootView root(state, [&](platform::Size size) { reports.push_back(size); });
    // 460 leaves room for the widest bubble, 420 + 28 = 448.
    root.resize(460, 200);
    root.show();
    state.setPresentation(SiriTextOverlayPresentation{std::string("Polish"), std::nullopt, std::string("hello there"), 15, siriStyle, 420, false});
    // The clock has not moved since the presentation was set, so the report must come without
    // waiting for a timer.
    ASSERT_FALSE(reports.empty());
    EXPECT_GT(reports.back().width, 0);
    EXPECT_GT(reports.back().height, 28);
    state.setIsVisible(true, platform::ui::Animation::easeOut(0.18));
    // Runs the 0.18 s fade to its end while the view still exists.
    advance(0.3);
}

// The panel, its root view and a window: the bubble measured by the view is what the window gets.
TEST_F(SiriLookUiTest, TheHostedRootViewSizesThePanelsWindow) {
    struct Orb final : OverlayAnchor {
        platform::Rect frame() const override { return {{600, 40}, {193, 193}}; }
    };
    platform::ui::testing::FakeWindowPort window;
    const platform::ui::Screen screen{{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}};
    VoiceCaptureSiriTextOverlayPanel panel(screen, window);
    // The caller owns the returned view, although the window port refers to it as its hosted
    // widget.
    SiriTextOverlayRootView* root = hostSiriTextOverlayRootView(panel, window);
    ASSERT_EQ(window.hosted(), root);
    root->resize(460, 300);
    root->show();
    VoiceCaptureOverlayModel model;
    model.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::listening});
    model.set_partialText(std::string("book a table for two"));
    model.set_microphoneName(std::string("USB Microphone"));
    const auto orb = std::make_shared<Orb>();  // the panel holds its anchor weakly
    // The model is complete by now: phase, partial text and microphone name are set first, so a
    // single layout sees them together.
    panel.refreshLayout(model, orb);
    advance(0.6);
    EXPECT_TRUE(panel.state().isVisible());
    // The root view is 460 by 300, so the frame matches only if the panel took the bubble's
    // measured size and not that of its host.
    EXPECT_EQ(window.frame().size, (platform::Size{double(root->findChild<SiriOrbMetadataOverlay*>()->sizeHint().width()),
                                                   double(root->findChild<SiriOrbMetadataOverlay*>()->sizeHint().height())}));
    // Deleted by hand while the panel, the window port and the model, all declared earlier, still
    // exist.
    delete root;
}

}  // namespace
