/*
 * Checks the text and size arithmetic behind the voice capture overlay, from joining and
 * truncating transcribed tokens up to whole capsule, island and Siri sizes. The layout functions
 * are not handed a measurer; they pick up the fake one that the fixture keeps alive, so expected
 * sizes follow by hand from 7 points per character. The microphone and font names are static
 * configuration that these functions read, so a test that writes one must put it back. The last
 * two groups differ: one uses a real font, the other feeds plain sizes to the flow layout.
 */
#include <mireluneoverlays/TranscriptionTokenFlowLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mireluneoverlays;
namespace layout = VoiceCaptureOverlayLayout;
using platform::Rect;
using platform::Size;
using Text = std::optional<std::string>;

// Every character measures 7 points; lines are 1.25 × the font size, rounded up.
class VoiceCaptureOverlayLayoutTest : public ::testing::Test {
protected:
    platform::ui::testing::FakeTextMeasurer measurer{7, 1.25};
    // The microphone name is static and changes the size of the overlay, so without this reset it
    // would leak into later tests.
    void TearDown() override { VoiceCaptureOverlayConfiguration::microphoneName.reset(); }
};

// The digit wraps after 9, so each word has five characters and measures 35 points under the fake
// measurer, whatever the count.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " word" : "word") + std::to_string(i % 10);
    return text;
}

TEST_F(VoiceCaptureOverlayLayoutTest, NormalizesAndJoins) {
    EXPECT_FALSE(layout::normalizedLiveText(std::nullopt));
    for (const char* blank : {"", " ", "\n\n"}) EXPECT_FALSE(layout::normalizedLiveText(std::string(blank))) << blank;
    EXPECT_EQ(layout::normalizedLiveText(std::string("  word \n")), "word");
    EXPECT_EQ(layout::joinTokens({"Hello", "world"}), "Hello world");
    EXPECT_EQ(layout::joinTokens({"你", "好"}), "你好");
    EXPECT_EQ(layout::joinTokens({"你", "world"}), "你world");
    EXPECT_EQ(layout::joinTokens({}), "");
}

// Tokens are dropped from the front until the rest fits maxLines, and an ellipsis marks the cut.
// Text that already fits comes back untouched.
TEST_F(VoiceCaptureOverlayLayoutTest, TruncateToFitKeepsTheLastLinesAndWrapsWithTheSlack) {
    struct Case {
        const char* name;
        std::string text;
        double maxWidth;
        int maxLines;
        std::string expected;
    };
    measurer.setWidth("aaaa", 50);
    measurer.setWidth("bbbb", 49);
    measurer.setWidth("cccc", 50);
    measurer.setWidth("你", 50);
    measurer.setWidth("好", 56);
    measurer.setWidth("见", 57);
    // A single token wider than the line is kept whole and gets no ellipsis: 40 × 7 = 280 against
    // a limit of 104. In the last row "cccc bbbb" takes 50 + 5 + 49 = 104, the whole limit, so the
    // ellipsis is not counted in the width.
    const Case cases[] = {
        {"fits, double spaces kept", "aaaa  bbbb", 100, 1, "aaaa  bbbb"},        // 55 + 49 = 104 ≤ 100 + 4
        {"one point past the slack", "aaaa cccc", 100, 1, "\u2026cccc"},       // 55 + 50 = 105
        {"CJK slack 8 and spacing 1.5", "你好", 100, 1, "你好"},                // 51.5 + 56 = 107.5 ≤ 108
        {"CJK past its slack", "你见", 100, 1, "\u2026见"},                     // 51.5 + 57 = 108.5
        {"a single overlong token", std::string(40, 'x'), 100, 1, std::string(40, 'x')},
        {"white space only", "   ", 100, 1, "   "},
        {"one line too many", "aaaa cccc bbbb", 100, 1, "\u2026cccc bbbb"},
    };
    for (const Case& c : cases) EXPECT_EQ(layout::truncateToFit(c.text, 13, c.maxWidth, c.maxLines), c.expected) << c.name;
}

TEST_F(VoiceCaptureOverlayLayoutTest, MeasureTokenFlow) {
    EXPECT_EQ(layout::measureTokenFlow("", 13, 100, std::nullopt, false), (Size{}));
    // One token of 35: the run plus 2 for the caret gap and 2 for the caret; one 17-point line.
    EXPECT_EQ(layout::measureTokenFlow("hello", 13, 100, std::nullopt, false), (Size{39, 17}));
    // With the allowance: 2 more across, 13 × 0.05 + 2 down.
    EXPECT_EQ(layout::measureTokenFlow("hello", 13, 100, std::nullopt, true), (Size{41, 17 + 0.65 + 2}));
    // The width never passes the limit (maxWidth + slack).
    EXPECT_EQ(layout::measureTokenFlow(std::string(40, 'x'), 13, 100, std::nullopt, false).width, 104);
    // An explicit slack of 0 replaces the automatic one, which is 4 points for this text, so the
    // limit falls from 104 to 100.
    EXPECT_EQ(layout::measureTokenFlow(std::string(40, 'x'), 13, 100, 0, false).width, 100);
}

// The text is 300 repeats of five characters, 1500 graphemes. Its tail must also obey the line
// limit of the style, 3 lines in the island and 4 in the capsule.
TEST_F(VoiceCaptureOverlayLayoutTest, LongLiveTextShowsItsLastCharactersBehindOneEllipsis) {
    std::string text;
    while (base::graphemeCount(text) < 1500) text += "abcd ";
    for (const bool island : {true, false}) {
        const auto shown = layout::truncatedLiveText(text, 13, island, 185, 1512);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->starts_with("\u2026")) << island;
        // The ellipsis takes three bytes in UTF-8, so substr(3) is the text behind it. A second
        // ellipsis here would mean that two cuts had each added their own.
        EXPECT_FALSE(shown->substr(3).starts_with("\u2026")) << island;
        EXPECT_LT(base::graphemeCount(*shown), 1201u) << island;
        const double maxWidth = layout::textContentMaxWidth(island, 185, 13, 1512);
        EXPECT_EQ(layout::truncateToFit(shown->substr(3), 13, maxWidth, island ? 3 : 4), shown->substr(3)) << island;
    }
    EXPECT_EQ(layout::truncatedLiveText(std::string("  short  "), 13, false, 185, 1512), "short");
    EXPECT_FALSE(layout::truncatedLiveText(std::string(" \n"), 13, false, 185, 1512));
}

TEST_F(VoiceCaptureOverlayLayoutTest, SiriSizes) {
    for (const auto phase : {VoiceCaptureOverlayPhase::idle, VoiceCaptureOverlayPhase::listening, VoiceCaptureOverlayPhase::processing})
        EXPECT_EQ(layout::siriContentSize(words(30), "P", "M", "status", 13, 1512, phase), (Size{193, 193}));
    EXPECT_EQ(layout::siriContentSize(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 13, 1512, VoiceCaptureOverlayPhase::armed),
              (Size{172, 48}));
    EXPECT_EQ(layout::siriTextOverlaySize(std::string(""), std::nullopt, std::nullopt, 13, 1512), (Size{}));
    const Size promptOnly = layout::siriTextOverlaySize(std::nullopt, std::string("Polish"), std::nullopt, 13, 1512);
    EXPECT_EQ(promptOnly, (Size{180, 46}));
    EXPECT_EQ(layout::siriTextMaxWidth(1512), 420);
    EXPECT_EQ(layout::siriTextMaxWidth(200), 220);
    // Narrow screens cap the bubble at 250.
    EXPECT_EQ(layout::siriTextOverlaySize(words(40), std::nullopt, std::nullopt, 13, 300).width, 250);
}

TEST_F(VoiceCaptureOverlayLayoutTest, CapsuleAndIslandContentSizes) {
    struct Case {
        const char* name;
        Text liveText, promptName;
        double fontSize;
        bool island;
        Size expected;
    };
    // The notch is 185 × 32. The capsule's 164 is its 140 minimum plus 24 of padding, and a prompt
    // name adds 24 to its height.
    const Case cases[] = {
        {"bare capsule", std::nullopt, std::nullopt, 13, false, {164, 64}},
        {"capsule with a prompt", std::nullopt, std::string("Polish"), 13, false, {164, 88}},
        {"bare island", std::nullopt, std::nullopt, 13, true, {305, 32}},
        // One line of text in the island: with the allowance it is taller than 1.35 × the size, so
        // the column takes its whole width (348 + 32); 17 + 0.65 + 2 high.
        {"island with a line of text", std::string(30, 'x'), std::nullopt, 13, true, {380, 32 + 17 + 0.65 + 2 + 16}},
        {"island capped at 500 high", words(200), std::nullopt, 150, true, {380, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::contentSize(c.liveText, c.promptName, c.fontSize, 185, 32, c.island, c.island ? 460 : 1512), c.expected) << c.name;
    VoiceCaptureOverlayConfiguration::microphoneName = "USB";
    // 34 + 6 + (21 + 2) + 40 = 103, still under the 140 minimum; the island gains a 15-point row.
    EXPECT_EQ(layout::contentSize(std::nullopt, std::nullopt, 13, 185, 32, false, 1512), (Size{164, 64}));
    EXPECT_EQ(layout::contentSize(std::nullopt, std::nullopt, 13, 185, 32, true, 460), (Size{305, 32 + 15 + 8 + 8}));
}

// Label text gets 2 extra points: "Polish" is 6 × 7 + 2 = 44, and 100 characters would need 702
// but stop at 360. An empty prompt name gives 0, while an empty microphone name still gives those
// 2 points.
TEST_F(VoiceCaptureOverlayLayoutTest, LabelWidths) {
    EXPECT_EQ(layout::promptNameTextWidth(std::string(""), false, 1512), 0);
    EXPECT_EQ(layout::promptNameTextWidth(std::string("Polish"), false, 1512), 44);
    EXPECT_EQ(layout::promptNameTextWidth(std::string(100, 'x'), true, 1512), 360);
    EXPECT_EQ(layout::microphoneNameTextWidth("", true, 1512), 2);
    EXPECT_EQ(layout::microphoneUnitWidth(std::nullopt, true, 1512), 26);
    EXPECT_EQ(layout::microphoneUnitWidth(std::string("USB"), false, 1512), 34 + 6 + 23);
    EXPECT_EQ(layout::promptHintWidth(std::nullopt, 13, true), 26);
    EXPECT_EQ(layout::promptHintWidth(std::string("Hint"), 13, true), 28 + 24 + 20);
    EXPECT_EQ(layout::siriMetadataWidth(std::string(" "), std::string("\n"), 1512), 0);
    EXPECT_EQ(layout::resolvedFontSize(std::string("x"), 17, true, 1, 2, {3, 4}), 17);
}

// Real glyph widths depend on the font, so only bounds are checked. The capsule may reach 13 / 11
// × 420 + 24, about 520.4, and the flow 200 plus the slack of 4.
TEST(VoiceCaptureOverlayLayoutUiTest, DejaVuSizesStayWithinTheirBounds) {
    platform::ui::testing::ensureWidgetApplication();
    VoiceCaptureOverlayConfiguration::overlayFontName = "DejaVu Sans";
    const Size capsule = layout::contentSize(words(12), std::string("Polish"), 13, 185, 32, false, 1512);
    EXPECT_GT(capsule.width, 164);
    EXPECT_LE(capsule.width, 13.0 / 11 * 420 + 24);
    const Size flow = layout::measureTokenFlow(words(12), 13, 200, std::nullopt, false);
    EXPECT_GT(flow.height, 17);
    EXPECT_LE(flow.width, 204);
    VoiceCaptureOverlayConfiguration::overlayFontName = "System";
}

TEST(TranscriptionTokenFlowLayoutTest, SizesAndPlacesTokensAndTheCaret) {
    const Size caret{1.3, 19};
    struct Case {
        const char* name;
        std::vector<Size> tokens;
        std::optional<double> proposed;
        TextAlignment alignment;
        Size size;
        double boundsWidth;
        std::vector<double> xs;  // every subview's x, the caret last
    };
    // The caret does not take part in wrapping: 45 + 5 + 50 = 100 just meets 96 + 4, although the
    // caret then ends at 103.3. An overlong trailing line starts at 96 − 154 = −58, which keeps
    // the caret in view at 94, while a centred one would start at −29 and is held at 0.
    const Case cases[] = {
        {"only the caret, centred", {}, 96, TextAlignment::center, {2, 19}, 96, {47}},
        {"two tokens on one line", {{40, 20}, {30, 20}}, 96, TextAlignment::leading, {79, 20}, 96, {0, 45, 77}},
        {"two lines", {{60, 20}, {50, 20}}, 96, TextAlignment::leading, {60, 43}, 96, {0, 0, 52}},
        {"an overlong first token, trailing", {{150, 20}}, 96, TextAlignment::trailing, {154, 20}, 96, {-58, 94}},
        {"an overlong first token, centred", {{150, 20}}, 96, TextAlignment::center, {154, 20}, 96, {0, 152}},
        {"no proposed width: one line", {{60, 20}, {50, 20}, {70, 20}}, std::nullopt, TextAlignment::leading, {194, 20}, 1000, {0, 65, 120, 192}},
        {"exactly the available width stays", {{45, 20}, {50, 20}}, 96, TextAlignment::leading, {104, 20}, 96, {0, 50, 102}},
        {"one point more wraps", {{45, 20}, {51, 20}}, 96, TextAlignment::leading, {55, 43}, 96, {0, 0, 53}},
    };
    for (const Case& c : cases) {
        // Word gap 5, line gap 3, slack 4, alignment, caret gap 2. Tokens of 40 and 30 end at 75,
        // the caret runs from 77 to 78.3, and the width rounds up to 79.
        const TranscriptionTokenFlowLayout flow{5, 3, 4, c.alignment, 2};
        std::vector<Size> subviews = c.tokens;
        // The layout takes the last subview as the caret, so it has to follow the tokens.
        subviews.push_back(caret);
        EXPECT_EQ(flow.sizeThatFits(c.proposed, subviews), c.size) << c.name;
        const auto frames = flow.placeSubviews({{0, 0}, {c.boundsWidth, 100}}, subviews);
        ASSERT_EQ(frames.size(), c.xs.size()) << c.name;
        for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_DOUBLE_EQ(frames[i].origin.x, c.xs[i]) << c.name << " #" << i;
    }
    EXPECT_EQ(TranscriptionTokenFlowLayout{}.sizeThatFits(100, {}), (Size{}));
    // The caret is centred on a 20-point line.
    const auto frames = TranscriptionTokenFlowLayout{}.placeSubviews({{0, 10}, {96, 100}}, {{40, 20}, caret});
    // The bounds start at y 10, and (20 − 19) / 2 adds 0.5.
    EXPECT_DOUBLE_EQ(frames[1].origin.y, 10.5);
}

}  // namespace
