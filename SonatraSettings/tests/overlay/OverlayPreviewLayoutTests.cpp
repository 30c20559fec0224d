/*
 * Checks the geometry of the miniature screen as plain numbers, with no widget and with a fake
 * text measurer in place of real fonts. The layout helper passes an offered size, a colour scheme
 * and the overlay settings to layoutOverlayPreview, and the tests examine the rectangles, texts
 * and colours in the result. Most use the size the preview has on the page, where many parts have
 * reached their least size.
 */
#include <sonatrasettings/overlay/OverlayPreviewLayout.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using platform::ui::ColorScheme;

// Half a unit in the second decimal, because expected lengths are written to two decimals.
constexpr double tolerance = 0.005;
// The height follows the proportions of the 3207 × 1942 frame picture: 350 × 1942 / 3207 = 211.94.
const QSizeF pageFrame(350, 211.94);

class OverlayPreviewLayoutTest : public ::testing::Test {
protected:
    // The defaults let a test name just the setting it is about. The font comes after the switches
    // here but before them in the settings, so the order in the braces matters.
    OverlayPreviewLayout layout(const std::string& style, double fontSize = 24, bool prompt = true, bool microphone = true, bool gradient = true,
                                const std::string& font = "System", QSizeF offered = pageFrame, ColorScheme scheme = ColorScheme::dark) {
        return layoutOverlayPreview(offered, scheme, {style, fontSize, font, prompt, microphone, gradient}, "Sample words", measurer_);
    }
    // Returns the first match, or null when the text is not shown. The pointer refers into
    // preview.texts and is valid only while that layout lives.
    const PreviewText* textOf(const OverlayPreviewLayout& preview, const std::string& text) {
        for (const auto& item : preview.texts)
            if (item.text == text) return &item;
        return nullptr;
    }

    platform::ui::testing::FakeTextMeasurer measurer_{4};
};

TEST_F(OverlayPreviewLayoutTest, ThePageFrameGivesTheMiniatureScreen) {
    const auto preview = layout("top");
    // 12 points are left free on each side: 350 − 24 = 326. The scale is 326 / 3207 = 0.10165, and
    // the frame is centred vertically: (211.94 − 197.41) / 2 = 7.27.
    EXPECT_NEAR(preview.innerWidth, 326, tolerance);
    EXPECT_NEAR(preview.scale, 0.10165, 5e-6);
    EXPECT_NEAR(preview.frame.width(), 326, tolerance);
    EXPECT_NEAR(preview.frame.height(), 197.41, tolerance);
    EXPECT_NEAR(preview.frame.top(), 7.27, tolerance);
    EXPECT_NEAR(preview.frame.left(), 12, tolerance);
    EXPECT_NEAR(preview.screen.width(), 260.23, tolerance);
    EXPECT_NEAR(preview.screen.height(), 169.35, tolerance);
    EXPECT_NEAR(preview.screen.left() - preview.frame.left(), 32.94, tolerance);
    EXPECT_NEAR(preview.screen.top() - preview.frame.top(), 6.71, tolerance);
    EXPECT_EQ(preview.wallpaperLoadKey, "260x169");
    // The longer side of the screen in device pixels: 260.23 × 2.
    EXPECT_NEAR(preview.maxWallpaperPixels(2), 520.46, tolerance);
}

TEST_F(OverlayPreviewLayoutTest, TheLoadKeyChangesOnlyWithAWholePointOfScreen) {
    struct Case {
        double width;
        const char* key;
    };
    // Sides are rounded to the nearest point, not cut off. At width 350.2 the screen is 169.46
    // high and stays 169; at 350.3 it is 169.51 and becomes 170, which changes the key.
    for (const auto& c : std::vector<Case>{{350, "260x169"}, {350.2, "260x169"}, {350.3, "260x170"}})
        EXPECT_EQ(layout("top", 24, true, true, true, "System", {c.width, pageFrame.height()}).wallpaperLoadKey, c.key) << c.width;
}

TEST_F(OverlayPreviewLayoutTest, AtThePageScaleMostSizesSitAtTheirLowerBounds) {
    const auto island = layout("dynamicIsland");
    ASSERT_TRUE(island.island);
    EXPECT_NEAR(island.island->wingWidth, 22, tolerance);
    EXPECT_NEAR(island.island->notchWidth, 19.85, tolerance);
    // Two wings and the notch between them: 2 × 22 + 19.85.
    EXPECT_NEAR(island.island->totalWidth, 63.85, tolerance);
    EXPECT_NEAR(island.island->rowHeight, 8, tolerance);
    EXPECT_NEAR(island.islandBottomRadius, 4.8, tolerance);
    EXPECT_NEAR(island.islandShape.width(), 97.69, tolerance);
    EXPECT_NEAR(island.islandShape.top(), island.screen.top(), tolerance) << "the island hangs from the screen's top edge";

    const auto capsule = layout("bottom");
    ASSERT_TRUE(capsule.panel);
    EXPECT_NEAR(capsule.panel->rect.width(), 176.96, tolerance);
    EXPECT_NEAR(capsule.panel->cornerRadius, 5, tolerance);

    const auto siri = layout("siri");
    // Both are optional and are dereferenced below, so the test stops here if either is absent.
    ASSERT_TRUE(siri.sphere && siri.panel);
    EXPECT_NEAR(siri.sphere->width(), 20, tolerance);
    EXPECT_NEAR(siri.sphereBox.width(), 70, tolerance);
    // An upper bound, not the exact width, is checked for the bubble.
    EXPECT_LE(siri.panel->rect.width(), 72 + tolerance);
    EXPECT_NEAR(siri.panel->cornerRadius, 5, tolerance);
}

TEST_F(OverlayPreviewLayoutTest, TheTranscriptionSizeFollowsTheStyle) {
    struct Case {
        const char* style;
        double fontSize, points;
    };
    // Reducing siri's 7.73 from 70 to 24 in proportion would give about 2.65, so the 6 at 24 shows
    // the lower bound at work. The second siri case is there to get above it.
    for (const auto& c : std::vector<Case>{{"top", 24, 7.81}, {"bottom", 24, 7.81}, {"dynamicIsland", 24, 6.64}, {"siri", 24, 6}, {"siri", 70, 7.73}}) {
        const auto preview = layout(c.style, c.fontSize);
        EXPECT_NEAR(preview.transcriptionPointSize, c.points, tolerance) << c.style << " " << c.fontSize;
        const auto* text = textOf(preview, "Sample words");
        ASSERT_TRUE(text);
        EXPECT_NEAR(text->font.size, c.points, tolerance);
    }
}

TEST_F(OverlayPreviewLayoutTest, PlacesEachStyleAgainstItsScreenEdge) {
    // The scale depends on the offered size and not on the style, so one value serves all three
    // layouts. These margins have no lower bound: 140 becomes about 14.2 points and 16 about 1.6.
    const double L = layout("top").scale;
    const auto bottom = layout("bottom");
    EXPECT_NEAR(bottom.screen.bottom() - bottom.panel->rect.bottom(), 140 * L, tolerance);
    const auto top = layout("top");
    EXPECT_NEAR(top.panel->rect.top() - top.screen.top(), 72 * L, tolerance);
    const auto siri = layout("siri");
    EXPECT_NEAR(siri.screen.bottom() - siri.sphereBox.bottom(), 70 * L, tolerance);
    EXPECT_NEAR(siri.sphereBox.bottom() - siri.sphere->bottom(), 16 * L, tolerance);
    for (const auto& preview : {bottom, top, siri})
        EXPECT_NEAR(preview.panel->rect.center().x(), preview.screen.center().x(), tolerance) << preview.resolvedStyle;
}

// Below the bubble's last line lies the bubble's padding and as much again before the sphere,
// at the page's scale (where the sphere keeps its least size) as at full scale.
TEST_F(OverlayPreviewLayoutTest, TheBubblesLastLineKeepsItsDistanceFromTheSphere) {
    // An offered width of 3207 + 24 leaves exactly 3207 after the side margins, which makes the
    // scale 1.
    for (const QSizeF offered : {pageFrame, QSizeF(3207 + 24, 1942)}) {
        SCOPED_TRACE(offered.width());
        const auto siri = layout("siri", 24, true, true, true, "System", offered);
        ASSERT_TRUE(siri.sphere && siri.panel);
        const auto* transcript = textOf(siri, "Sample words");
        ASSERT_NE(transcript, nullptr);
        // At the page's scale 8 × 0.10165 is 0.81, so the least padding of 4 applies. At full
        // scale it is 8.
        const double padding = std::max(8 * siri.scale, 4.0);
        EXPECT_NEAR(siri.panel->rect.bottom() - transcript->rect.bottom(), padding, tolerance);
        EXPECT_GE(siri.sphere->top() - transcript->rect.bottom(), 2 * padding);
    }
}

TEST_F(OverlayPreviewLayoutTest, ResolvesUnknownStylesToSiri) {
    struct Case {
        const char* stored;
        const char* resolved;
    };
    // Matching is case-sensitive, so \"Top\" is unknown and falls back to siri, as does an empty
    // style.
    for (const auto& c : std::vector<Case>{{"Top", "siri"}, {"", "siri"}, {"dynamicIsland", "dynamicIsland"}, {"bottom", "bottom"}, {"top", "top"}})
        EXPECT_EQ(layout(c.stored).resolvedStyle, c.resolved) << c.stored;
}

TEST_F(OverlayPreviewLayoutTest, TheSampleNamesShowAsTheSwitchesSay) {
    // With both names switched off, the sample transcription is the one text left in each style.
    const auto bare = [&](const std::string& style) { return layout(style, 24, false, false); };
    EXPECT_EQ(bare("siri").texts.size(), 1u) << "no header in the bubble";
    const auto capsule = bare("top");
    EXPECT_EQ(capsule.texts.size(), 1u);
    EXPECT_EQ(capsule.bars.size(), 5u) << "the narrow waveform stays without the name";
    EXPECT_EQ(bare("dynamicIsland").texts.size(), 1u);
    const auto named = layout("dynamicIsland");
    EXPECT_TRUE(textOf(named, OverlayPreviewLayout::promptSample));
    EXPECT_TRUE(textOf(named, OverlayPreviewLayout::microphoneSample));
}

TEST_F(OverlayPreviewLayoutTest, TheFontFamilyAndThePanelBackground) {
    struct Font {
        const char* family;
        platform::ui::FontSpec expected;
    };
    // \"System\" and an empty name both give the system font in medium weight, while a named
    // family is used in regular weight. Only family and weight are compared.
    for (const auto& c : std::vector<Font>{{"System", platform::ui::FontSpec::system(7.807, platform::ui::mediumWeight)},
                                           {"", platform::ui::FontSpec::system(7.807, platform::ui::mediumWeight)},
                                           {"DejaVu Serif", {"DejaVu Serif", 7.807, platform::ui::regularWeight, false}}}) {
        // textOf points into a temporary layout that is gone after this statement, so the font has
        // to be copied here. A kept pointer would dangle.
        const auto font = textOf(layout("top", 24, true, true, true, c.family), "Sample words")->font;
        EXPECT_EQ(font.family, c.expected.family) << c.family;
        EXPECT_EQ(font.weight, c.expected.weight) << c.family;
    }
    struct Coat {
        bool gradient;
        double dimming;
    };
    // Turning the gradient off brings in the dimming, and turning it on removes it.
    for (const auto& coat : std::vector<Coat>{{true, 0}, {false, 0.36}})
        for (const char* style : {"top", "siri"}) {
            const auto panel = *layout(style, 24, true, true, coat.gradient).panel;
            EXPECT_EQ(panel.liquidGradient, coat.gradient) << style;
            EXPECT_EQ(panel.dimming, coat.dimming) << style;
        }
    EXPECT_FALSE(layout("dynamicIsland", 24, true, true, false).panel) << "the island stays plain black";
}

TEST_F(OverlayPreviewLayoutTest, TheGreyFollowsTheScheme) {
    // QColor equality compares stored 16-bit channels. An 8-bit grey of 28 is stored as 7196 but
    // 0.11 as 7209, so the expected colour must be built from fractions.
    EXPECT_EQ(layout("top", 24, true, true, true, "System", pageFrame, ColorScheme::dark).screenFill, QColor::fromRgbF(0.11f, 0.11f, 0.11f));
    EXPECT_EQ(layout("top", 24, true, true, true, "System", pageFrame, ColorScheme::light).screenFill, QColor::fromRgbF(0.93f, 0.93f, 0.93f));
}

}  // namespace
}  // namespace sonatrasettings
