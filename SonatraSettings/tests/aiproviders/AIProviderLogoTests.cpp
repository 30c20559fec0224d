/*
 * Checks the provider logo tile at three levels: the keys and lengths its view model computes, the
 * pixels its view paints, and the marks its image store loads from SVG files. Painting tests
 * render into an off-screen image and compare total alpha, so they need no reference pictures. The
 * store keeps loaded marks between calls, so tests on it reset it before they read, and the store
 * fixture points it at a temporary folder first.
 */
#include <sonatrasettings/aiproviders/AIProviderLogoImageStore.h>
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>
#include <sonatrasettings/aiproviders/AIProviderLogoViewModel.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/Testing.h>
#include <platform/ui/Icons.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace sonatrasettings {
namespace {

TEST(AIProviderLogoViewModelTest, LogoKeysAndBadges) {
    struct Case {
        const char* providerID;
        const char* key;
        const char* badge;
    };
    // The badge is cut from the key, not from the id: "volcengine" maps to "doubao" and so shows
    // "DO". The mapping is case-sensitive, so "OpenAI-Compatible" stays its own key.
    const Case cases[] = {
        {"openai-compatible", "openai", "OP"},
        {"anthropic-compatible", "anthropic", "AN"},
        {"volcengine", "doubao", "DO"},
        {"OpenAI-Compatible", "OpenAI-Compatible", "OP"},
        {"lm-studio", "lm-studio", "LM"},
        {"ollama", "ollama", "OL"},
        {"x", "x", "X"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.providerID);
        const AIProviderLogoViewModel tile{c.providerID, 18, 1};
        EXPECT_EQ(tile.logoKey(), c.key);
        EXPECT_EQ(tile.fallbackBadge(), c.badge);
    }
}

TEST(AIProviderLogoViewModelTest, EveryLengthFollowsTheSize) {
    struct Case {
        double size, corner, box, shadowRadius, shadowOffset, badge;
    };
    // The two sizes sit on either side of the minimums. At 20 the box is 0.68 × 20 = 13.6 and the
    // shadow offset 0.08 × 20 = 1.6; at 10 these would be 6.8 and 0.8, so 8 and 1 apply instead.
    const Case cases[] = {
        {10, 2.8, 8, 1.8, 1, 2.8},
        {20, 5.6, 13.6, 3.6, 1.6, 5.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const AIProviderLogoViewModel tile{"openai", c.size, 1};
        EXPECT_DOUBLE_EQ(tile.cornerRadius(), c.corner);
        EXPECT_DOUBLE_EQ(tile.contentEdge(), c.box);
        EXPECT_DOUBLE_EQ(tile.shadowRadius(), c.shadowRadius);
        EXPECT_DOUBLE_EQ(tile.shadowOffsetY(), c.shadowOffset);
        EXPECT_DOUBLE_EQ(tile.badgeFontSize(), c.badge);
    }
}

double alphaSum(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
    return sum;
}

QImage rendered(const AIProviderLogoViewModel& model) {
    AIProviderLogoView view(model);
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's window background out; painted
    // in, it would add alpha that the tile does not have.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(AIProviderLogoViewUiTest, OpacityFadesTheWholeTile) {
    platform::ui::testing::ensureWidgetApplication();
    for (const char* provider : {"openai", "no-such-provider"}) {
        SCOPED_TRACE(provider);
        const double full = alphaSum(rendered({provider, 20, 1}));
        // Fading the tile as one picture scales the sum by 0.4. Fading overlapping layers one by
        // one would not: two opaque layers at 0.4 each leave 1 − 0.6 × 0.6 = 0.64 where they
        // overlap.
        const double faded = alphaSum(rendered({provider, 20, 0.4}));
        ASSERT_GT(full, 0);
        EXPECT_NEAR(faded / full, 0.4, 0.02);
    }
    AIProviderLogoView view({"openai", 18, 1});
    EXPECT_EQ(view.size(), QSize(18, 18));
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Members are built in the order declared: the folder, its path, then the environment variable
// that needs the path. They are destroyed in reverse, so the override ends before the folder
// object does.
class AIProviderLogoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        std::filesystem::create_directories(root_ / "SonatraSettings" / "logos");
        AIProviderLogoImageStore::resetForTesting();
    }
    void TearDown() override { AIProviderLogoImageStore::resetForTesting(); }
    std::filesystem::path logo(const std::string& key) const { return root_ / "SonatraSettings" / "logos" / (key + ".svg"); }
    void place(const char* fixture, const std::string& key) const {
        std::filesystem::copy_file(platform::testing::fixturePath(std::string("logos/") + fixture), logo(key),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    platform::testing::TemporaryDirectory directory_;
    std::filesystem::path root_ = directory_.path();
    platform::testing::ScopedEnvironment resources_{"MIRELUNE_RESOURCES_DIR", root_.string()};
};

TEST_F(AIProviderLogoStoreTest, SizesMarksFromTheirFiles) {
    struct Case {
        const char* fixture;
        const char* key;
        QSizeF size;
    };
    const Case cases[] = {
        {"wide.svg", "wide", {128, 64}},
        {"tall.svg", "tall", {64, 128}},
        {"square.svg", "square", {128, 128}},
        {"zero.svg", "zero", {24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        place(c.fixture, c.key);
        const auto image = AIProviderLogoImageStore::image(c.key);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, c.size);
    }
}

TEST_F(AIProviderLogoStoreTest, KeepsWhatLoadedAndTriesAgainWhatDidNot) {
    EXPECT_FALSE(AIProviderLogoImageStore::image("later-mark"));
    place("square.svg", "later-mark");
    EXPECT_TRUE(AIProviderLogoImageStore::image("later-mark")) << "a missing file is looked for again";

    place("wide.svg", "deepseek");
    ASSERT_TRUE(AIProviderLogoImageStore::image("deepseek"));
    std::filesystem::remove(logo("deepseek"));
    const auto cached = AIProviderLogoImageStore::image("deepseek");
    ASSERT_TRUE(cached) << "a loaded file is served after removal";
    EXPECT_EQ(cached->size, QSizeF(128, 64));
}

TEST_F(AIProviderLogoStoreTest, AKeyThatLeavesTheLogoFolderHasNoMark) {
    place("square.svg", "inside");
    // Without this file, placed exactly where "../outside" leads from the logo folder, that key
    // would find nothing anyway and its refusal would prove nothing.
    std::filesystem::copy_file(platform::testing::fixturePath("logos/square.svg"), root_ / "SonatraSettings" / "outside.svg");
    EXPECT_TRUE(AIProviderLogoImageStore::image("inside"));
    for (const char* key : {"../outside", "..", ".", "", "a/../inside", "a\\b"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(AIProviderLogoImageStore::image(key));
    }
}

TEST(AIProviderLogoResourcesTest, EveryBuiltInProviderHasAMark) {
    platform::ui::testing::ensureWidgetApplication();
    AIProviderLogoImageStore::resetForTesting();
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors()) {
        SCOPED_TRACE(descriptor.id);
        // Marks are filed by key, not by id, so the id is mapped first; "volcengine" is looked up
        // as "doubao".
        const auto image = AIProviderLogoImageStore::image(aiProviderLogoKey(descriptor.id));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, QSizeF(128, 128));
    }
}

TEST(AIProviderPageIconsUiTest, ThePageSymbolsDraw) {
    platform::ui::testing::ensureWidgetApplication();
    for (const char* name : {"arrow.clockwise", "pencil", "link.circle", "eye", "eye.slash", "trash", "plus", "bolt", "checkmark",
                             "checkmark.circle", "sparkles", "lock.shield.fill"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::ui::Icons::has(name));
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        platform::ui::Icons::draw(painter, name, QRectF(0, 0, 24, 24), Qt::white);
        painter.end();
        // 20 × 255 = 5100 is the alpha of twenty opaque pixels out of 576, enough to tell a drawn
        // symbol from an empty image without fixing its shape.
        EXPECT_GT(alphaSum(image), 20 * 255);
    }
}

}  // namespace
}  // namespace sonatrasettings
