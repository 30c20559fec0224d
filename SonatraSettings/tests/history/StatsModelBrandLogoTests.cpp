/*
 * Checks how a model's label leads to a brand logo or, failing that, to a monogram, and how logo
 * files are loaded and kept. The rule and size tests call pure functions with tables of expected
 * results. The store tests work on a temporary resource directory and reset the image store around
 * each test, because it keeps loaded images for the whole process. The last test goes through the
 * rules and loads each logo from the regular resources.
 */
#include <sonatrasettings/history/StatsModelBrandLogo.h>

#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace sonatrasettings {
namespace {

TEST(StatsModelBrandLogoTest, TheFirstMatchingRowDecides) {
    struct Case {
        const char* label;
        std::optional<std::string> asset;
    };
    // Order decides when several rules fit: "groq/whisper-large-v3" also contains whisper, which
    // alone gives openai. Matching ignores case and accents and looks anywhere in the label, so
    // even "mozaic" gives zai. A new rule placed too early can take labels from those after it.
    const Case cases[] = {
        {"", std::nullopt},
        {"groq/whisper-large-v3", "groq"},
        {"z.ai GLM-4.5", "zai"},
        {"GLM-4.5", "chatglm"},
        {"grok-2", "grok"},
        {"groq-llama", "groq"},
        {"nvidia/parakeet-tdt-0.6b", "nvidia"},
        {"Nemotron", "nvidia"},
        {"whisper-large-v3", "openai"},
        {"gpt-4o-mini", "openai"},
        {"SenseVoiceSmall", "sensenova"},
        {"Moonshot Kimi", "kimi"},
        {"DEEPSEEK-chat", "deepseek"},
        {"DeepSeek", "deepseek"},
        {"Mistràl Small", "mistral"},
        {"mozaic", "zai"},
        {"Claude Sonnet", "anthropic"},
        {"LM Studio local", "lm-studio"},
        {"llama-3.1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto asset = StatsModelBrandLogo::assetName(c.label);
        EXPECT_EQ(asset ? std::optional<std::string>(*asset) : std::nullopt, c.asset);
    }
}

TEST(StatsModelBrandLogoTest, TheTableHasFortyNineRowsInThirtyRuns) {
    // Adding or removing a rule changes the counts below. The set holds the names seen so far;
    // when the name changes from one row to the next, the new one must not be in it, or its run
    // would have been split.
    const auto rules = StatsModelBrandLogo::brandLogoRules();
    EXPECT_EQ(rules.size(), 49u);
    std::set<std::string_view> assets;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Rows of one logo stand together.
        if (i > 0 && rules[i].assetName != rules[i - 1].assetName) {
            EXPECT_FALSE(assets.contains(rules[i].assetName)) << rules[i].needle;
        }
        assets.insert(rules[i].assetName);
    }
    EXPECT_EQ(assets.size(), 30u);
}

TEST(StatsModelBrandLogoTest, Monograms) {
    struct Case {
        const char* label;
        std::string monogram;
    };
    // Two or more parts give the first character of the first two, so "llama-3.1" becomes L3; a
    // single part gives its first two characters. Characters are taken before upper-casing, which
    // turns ß into SS, so "ßeta" ends up with three letters. Without a letter or digit it is a
    // question mark.
    for (const auto& c : {Case{"llama-3.1", "L3"}, {"llama", "LL"}, {"x", "X"}, {"my_model v2", "MM"}, {"---", "?"}, {"", "?"}, {"straße", "ST"},
                          {"ßeta", "SSE"}, {"éclair", "ÉC"}, {"通义千问", "通义"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StatsModelBrandLogo::monogram(c.label), c.monogram);
    }
}

TEST(StatsModelBrandLogoTest, TileProportions) {
    EXPECT_DOUBLE_EQ(StatsModelBrandLogo::cornerRadius(14), 3.92);
    EXPECT_DOUBLE_EQ(StatsModelBrandLogo::shadowRadius(14), 2.52);
    EXPECT_DOUBLE_EQ(StatsModelBrandLogo::shadowOffset(14), 1.12);
    EXPECT_DOUBLE_EQ(StatsModelBrandLogo::contentSide(14), 9.52);
    EXPECT_DOUBLE_EQ(StatsModelBrandLogo::monogramFontSize(14), 5.6);
    // Small tiles meet lower limits: the proportion seen at 14 would give 6.8 for the content and
    // 0.8 for the shadow's offset.
    EXPECT_EQ(StatsModelBrandLogo::contentSide(10), 8);
    EXPECT_EQ(StatsModelBrandLogo::shadowOffset(10), 1);
}

class StatsModelBrandLogoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        std::filesystem::create_directories(root_ / "SonatraSettings" / "logos");
        // Images loaded by an earlier test would otherwise be returned without looking at the
        // files placed here. TearDown resets again so that these test drawings do not reach later
        // tests.
        StatsModelBrandLogoImageStore::resetForTesting();
    }
    void TearDown() override { StatsModelBrandLogoImageStore::resetForTesting(); }
    std::filesystem::path logo(const std::string& name) const { return root_ / "SonatraSettings" / "logos" / (name + ".svg"); }
    void place(const std::string& fixture, const std::string& name) const {
        std::filesystem::copy_file(platform::testing::fixturePath("history/" + fixture), logo(name), std::filesystem::copy_options::overwrite_existing);
    }
    platform::testing::TemporaryDirectory directory_;
    // The members depend on one another in this order: the directory, its path, then the
    // environment variable that makes it the resource root.
    std::filesystem::path root_ = directory_.path();
    platform::testing::ScopedEnvironment resources_{"MIRELUNE_RESOURCES_DIR", root_.string()};
};

TEST_F(StatsModelBrandLogoStoreTest, NominalSizesFromTheFiles) {
    struct Case {
        const char* fixture;
        std::optional<QSizeF> size;
    };
    // The longer side becomes 128 and the other follows the drawing's proportions, 128 / 3 for one
    // three times as long as wide. A drawing without a usable size falls back to 24 by 24, while
    // an unreadable file gives no image.
    const Case cases[] = {
        {"viewbox-only.svg", QSizeF(128, 128.0 / 3)},
        {"sized.svg", QSizeF(128.0 / 3, 128)},
        {"square.svg", QSizeF(128, 128)},
        {"zero.svg", QSizeF(24, 24)},
        {"malformed.svg", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The fixture's full name serves as the logo's name, so the copy is called
        // "sized.svg.svg"; the suffix is added to whatever name is given.
        place(c.fixture, c.fixture);
        const auto image = StatsModelBrandLogoImageStore::image(c.fixture);
        ASSERT_EQ(image.has_value(), c.size.has_value());
        if (!image) continue;
        EXPECT_NEAR(image->size.width(), c.size->width(), 1e-9);
        EXPECT_NEAR(image->size.height(), c.size->height(), 1e-9);
    }
}

// A failure must not be remembered, so that a logo can appear once its file is there, whereas a
// loaded image is kept. The file goes from missing to malformed to valid under one name to show
// both.
TEST_F(StatsModelBrandLogoStoreTest, AFailedNameIsReadAgainALoadedOneOnce) {
    EXPECT_FALSE(StatsModelBrandLogoImageStore::image("testmark"));  // missing
    place("malformed.svg", "testmark");
    EXPECT_FALSE(StatsModelBrandLogoImageStore::image("testmark"));
    place("square.svg", "testmark");
    ASSERT_TRUE(StatsModelBrandLogoImageStore::image("testmark"));
    place("viewbox-only.svg", "testmark");
    std::filesystem::remove(logo("testmark"));
    const auto cached = StatsModelBrandLogoImageStore::image("testmark");
    ASSERT_TRUE(cached);
    // Still the square drawing. The file that replaced it would have been 128 by 128 / 3, and by
    // now there is no file at all.
    EXPECT_EQ(cached->size, QSizeF(128, 128));
}

// Uses no fixture, so the resource root is not redirected. The reset makes the first use of each
// name read its file.
TEST(StatsModelBrandLogoResourcesTest, EveryAssetNameHasALogo) {
    platform::ui::testing::ensureWidgetApplication();
    StatsModelBrandLogoImageStore::resetForTesting();
    for (const auto& rule : StatsModelBrandLogo::brandLogoRules()) {
        SCOPED_TRACE(std::string(rule.assetName));
        EXPECT_TRUE(StatsModelBrandLogoImageStore::image(std::string(rule.assetName)));
    }
}

}  // namespace
}  // namespace sonatrasettings
