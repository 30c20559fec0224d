/*
 * Checks the geometry of the word cloud: the size the container chooses, and the rectangles given
 * to the words in rank order. Rank 0 goes to the centre and later ranks aim at rings further out,
 * looking for a place without overlap. When nothing is free, a word falls back to its own spiral
 * point and may overlap others. Cases computed by hand pin the single steps, then seeded random
 * word sets check the whole layout.
 */
#include <sonatrasettings/history/StatsWordCloud.h>
#include <sonatrasettings/history/WordCloudOrbitLayout.h>

#include <platform/ui/TextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sonatrasettings {
namespace {

const WordCloudOrbitLayout cloudLayout{3, 10, 170};

TEST(WordCloudOrbitLayoutTest, TheContainerChoosesItsSize) {
    struct Case {
        const char* label;
        std::optional<double> proposed;
        std::vector<QSizeF> items;
        QSizeF size;
    };
    // The height is a third of the width, but a width of 300 would give 100 and is raised to 170.
    // With infinite width the widest item decides, 3 * 250 = 750, though not below 540, which is
    // why 3 * 40 = 120 is not used.
    const Case cases[] = {
        {"nothing proposed, no items", std::nullopt, {}, {540, 180}},
        {"narrow: the minimum height", 300, {{40, 20}}, {300, 170}},
        {"wide", 900, {{40, 20}}, {900, 300}},
        {"infinite: three times the widest", std::numeric_limits<double>::infinity(), {{40, 20}, {250, 30}}, {750, 250}},
        {"infinite with small words: 540", std::numeric_limits<double>::infinity(), {{40, 20}}, {540, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cloudLayout.sizeThatFits(c.proposed, c.items), c.size);
    }
}

TEST(WordCloudOrbitLayoutTest, OneWordSitsInTheCentreAndAnOversizedOneOverflowsCentred) {
    EXPECT_TRUE(cloudLayout.computePlacements({}, {540, 180}).empty());
    EXPECT_EQ(cloudLayout.computePlacements({{60, 30}}, {540, 180}), (std::vector<QRectF>{QRectF(240, 75, 60, 30)}));

    // The area is 528 × 164 from (6, 8): a word of 600 is centred on it whatever its rank.
    const auto placed = cloudLayout.computePlacements({{60, 30}, {600, 20}}, {540, 180});
    // The left edge is at -30 and the right edge at 570, so the word sticks out of the 540 wide
    // container equally on both sides.
    EXPECT_EQ(placed[1], QRectF(270 - 300, 90 - 10, 600, 20));
}

TEST(WordCloudOrbitLayoutTest, RanksAimAtWideningRings) {
    // The ring is a fraction of the reach from the centre and depends on the word count: rank 1
    // stays near the centre among 32 words but is well out among 3, and the last rank lands on 1.
    EXPECT_NEAR(WordCloudOrbitLayout::targetRing(1, 32), 0.205, 0.001);
    EXPECT_NEAR(WordCloudOrbitLayout::targetRing(1, 3), 0.669, 0.001);
    EXPECT_EQ(WordCloudOrbitLayout::targetRing(31, 32), 1.0);
}

TEST(WordCloudOrbitLayoutTest, ClampingPushesInsideTheArea) {
    const QRectF area(6, 8, 528, 164);
    EXPECT_EQ(WordCloudOrbitLayout::clampedRect({0, 0}, {40, 20}, area), QRectF(6, 8, 40, 20));
    EXPECT_EQ(WordCloudOrbitLayout::clampedRect({600, 300}, {40, 20}, area), QRectF(494, 152, 40, 20));
    EXPECT_EQ(WordCloudOrbitLayout::clampedRect({100, 100}, {40, 20}, area), QRectF(80, 90, 40, 20));
    // 200 is taller than the area's 164, so the word is centred on both axes, even though its
    // width alone would fit.
    EXPECT_EQ(WordCloudOrbitLayout::clampedRect({0, 0}, {40, 200}, area), QRectF(250, -10, 40, 200));
}

TEST(WordCloudOrbitLayoutTest, WhenEverythingCollidesTheWordTakesItsSpiralPoint) {
    const QRectF area(6, 8, 528, 164);
    const QSizeF size(50, 20);
    const auto placed = cloudLayout.placementRect(3, 10, size, area, {area.adjusted(-20, -20, 20, 20)});
    const double r0 = WordCloudOrbitLayout::targetRing(3, 10), a0 = 3 * 2.399963229728653;
    // Half the word is taken off the radius on each axis, so at ring 1 the word can touch the edge
    // without crossing it.
    const QPointF spiral(area.center().x() + std::cos(a0) * r0 * (area.width() / 2 - 25), area.center().y() + std::sin(a0) * r0 * (area.height() / 2 - 10));
    EXPECT_EQ(placed, WordCloudOrbitLayout::clampedRect(spiral, size, area));
}

// Word sets as the cloud measures them, in DejaVu Sans.
std::vector<QSizeF> generatedWords(unsigned seed, int count) {
    // The engine's sequence is fixed by the C++ standard but the distributions are not, so a seed
    // is sure to repeat its words only with the same standard library.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(2, 13), letter('a', 'z');
    std::vector<QSizeF> sizes;
    for (int rank = 0; rank < count; ++rank) {
        std::string word;
        for (int i = length(random); i > 0; --i) word.push_back(static_cast<char>(letter(random)));
        const platform::ui::FontSpec font{"DejaVu Sans", StatsWordCloud::fontSize(rank, count), StatsWordCloud::fontWeight(rank, count)};
        const platform::ui::QtTextMeasurer measurer;
        sizes.emplace_back(measurer.width(word, font), measurer.lineHeight(font));
    }
    return sizes;
}

TEST(WordCloudOrbitLayoutTest, GeneratedWordSetsDoNotOverlapAndStayInside) {
    // Qt needs an application object before fonts can be measured, and a substitute font would
    // give other word sizes.
    platform::ui::testing::ensureWidgetApplication();
    ASSERT_TRUE(platform::ui::QtTextMeasurer().hasFamily("DejaVu Sans"));
    int placedWords = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (const double width : {540.0, 720.0, 960.0}) {
            // Seeds 1 to 12 give 10, 12 and so on up to 32 words.
            const int count = 8 + static_cast<int>(seed * 2 % 25);
            const auto sizes = generatedWords(seed, count);
            const QSizeF container = cloudLayout.sizeThatFits(width, sizes);
            const auto placed = cloudLayout.computePlacements(sizes, container);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", width " << width);
            ASSERT_EQ(placed, cloudLayout.computePlacements(sizes, container));
            const QRectF area = QRectF(QPointF(0, 0), container).adjusted(6, 8, -6, -8);
            for (std::size_t j = 0; j < placed.size(); ++j) {
                EXPECT_EQ(placed[j].size(), sizes[j]);
                if (sizes[j].width() <= area.width() && sizes[j].height() <= area.height()) {
                    EXPECT_TRUE(area.contains(placed[j])) << "word " << j;
                }
                for (std::size_t i = 0; i < j; ++i) {
                    if (!placed[j].intersects(placed[i])) continue;
                    // Only the last resort overlaps: the word's own spiral point.
                    const double r0 = WordCloudOrbitLayout::targetRing(static_cast<int>(j), count), a0 = static_cast<double>(j) * 2.399963229728653;
                    const QPointF spiral(area.center().x() + std::cos(a0) * r0 * std::max(area.width() / 2 - sizes[j].width() / 2, 0.0),
                                         area.center().y() + std::sin(a0) * r0 * std::max(area.height() / 2 - sizes[j].height() / 2, 0.0));
                    EXPECT_EQ(placed[j], WordCloudOrbitLayout::clampedRect(spiral, sizes[j], area)) << "words " << i << " and " << j;
                }
                ++placedWords;
            }
        }
    }
    // The loops place 3 * 252 = 756 words, so this bound catches a run that passes because it
    // checked almost nothing.
    EXPECT_GT(placedWords, 500);
}

}  // namespace
}  // namespace sonatrasettings
