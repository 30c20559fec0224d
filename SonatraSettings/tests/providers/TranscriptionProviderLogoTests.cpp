/*
 * Follows a provider row to the picture on its tile: brand words in the row's texts give a logo
 * key, the key names an SVG file, and letters from the provider's name serve as fallback text. The
 * key and tile tests need only a descriptor, while the store tests work on real files. The image
 * store keeps what it has loaded in state shared by the whole process, so tests that load images
 * reset it first, with the resource directory already set.
 */
#include <sonatrasettings/providers/TranscriptionProviderLogoImageStore.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoViewModel.h>

#include "ProviderCatalogueFixture.h"

#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace sonatrasettings {
namespace {

using Key = TranscriptionProviderLogoKey;
namespace Fixture = testing::ProviderCatalogueFixture;

keelbase::TranscriptionProviderDescriptor cloudNamed(std::string id, std::string name, std::string description = "") {
    auto row = Fixture::apiKeyCloudProvider();
    row.id = std::move(id);
    row.name = std::move(name);
    row.description = std::move(description);
    return row;
}

// A hint passed as nullopt clears the fixture's own value, and the id and description are neutral,
// so the brand word under test sits in the name, the repository or the reference page. The model
// is edited as a copy, so it has to go back through the backend to take effect.
keelbase::TranscriptionProviderDescriptor localWithHints(std::string name, std::optional<std::string> repository,
                                                         std::optional<std::string> reference) {
    auto row = Fixture::mlxModel();
    row.id = "model";
    row.name = std::move(name);
    row.description = "";
    auto model = *row.backend.localModel();
    model.mlxRepositoryID = std::move(repository);
    model.referenceURL = reference ? std::optional(Fixture::url(reference->c_str())) : std::nullopt;
    row.backend = keelbase::TranscriptionProviderBackend::local(model);
    return row;
}

TEST(TranscriptionProviderLogoKeyTest, TheFirstBrandWordDecides) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        std::optional<Key> key;
    };
    // Position in the texts does not settle the key: Whisper in the name yields to Fireworks in
    // the description. Case, accents and a space inside the brand are ignored, so "Fire Red",
    // "FIRERED" and "Fíre Réd" all give fireRed.
    const Case cases[] = {
        {"groq with whisper", cloudNamed("groq", "Groq Whisper"), Key::groq},
        {"fireworks with whisper", cloudNamed("fw", "Whisper", "Served by Fireworks"), Key::fireworks},
        {"parakeet with nvidia", cloudNamed("p", "NVIDIA Parakeet"), Key::nvidia},
        {"repository of zai-org", localWithHints("Speech", "zai-org/speech-asr", std::nullopt), Key::zai},
        {"glm", cloudNamed("x", "GLM-ASR"), Key::zai},
        {"zhipu", cloudNamed("x", "Zhipu speech"), Key::zai},
        {"the zai domain in a reference page", localWithHints("Speech", std::nullopt, "https://docs.z.ai/asr"), Key::zai},
        {"spaced brand", cloudNamed("x", "Fire Red ASR"), Key::fireRed},
        {"run together in capitals", cloudNamed("x", "FIRERED"), Key::fireRed},
        {"accented", cloudNamed("x", "Fíre Réd"), Key::fireRed},
        {"no brand", cloudNamed("acme", "Acme Speech", "Fast recognition"), std::nullopt},
        {"a cloud row's base URL is not read", cloudNamed("acme", "Acme"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(logoKey(c.provider), c.key);
    }
}

TEST(TranscriptionProviderLogoKeyTest, RawValuesAreExactAndCaseSensitive) {
    const char* raw[] = {"assemblyai", "cartesia", "chatglm", "cohere", "deepgram", "doubao", "elevenlabs",
                         "firered", "fireworks", "groq", "ibm", "mistral", "nvidia", "openai",
                         "qwen", "sensenova", "soniox", "stepfun", "zai"};
    // Stops the test before the loop can index past the shorter list. The loop also pins the enum
    // order, so a new key needs its raw value here at the same position.
    ASSERT_EQ(base::allCases<Key>().size(), std::size(raw));
    for (std::size_t i = 0; i < std::size(raw); ++i) {
        SCOPED_TRACE(raw[i]);
        const auto key = base::fromRawValue<Key>(raw[i]);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, base::allCases<Key>()[i]);
        EXPECT_EQ(base::rawValue(*key), raw[i]);
    }
    EXPECT_FALSE(base::fromRawValue<Key>("OpenAI"));
    EXPECT_FALSE(base::fromRawValue<Key>(""));
}

TEST(TranscriptionProviderLogoViewModelTest, FallbackTextFromTheName) {
    struct Case {
        const char* name;
        bool cloud;
        const char* text;
    };
    // Several words give the initials of the first two, so "north star voice" becomes NS; a single
    // word gives its first two characters. A name of punctuation alone falls back to API for a
    // cloud row and ASR for a local one.
    const Case cases[] = {
        {"acme speech", true, "AS"},
        {"north star voice", true, "NS"},
        {"whisperer", false, "WH"},
        {"q", true, "Q"},
        {"e\u0301clair", true, "E\u0301C"},    // the accent stays with its letter
        {"1\uFE0F\u20E3x", true, "1\uFE0F\u20E3X"},  // a keycap is one character
        {"", true, "API"},
        {"", false, "ASR"},
        {"--- !!", true, "API"},
        {"(*)", false, "ASR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = c.cloud ? Fixture::apiKeyCloudProvider() : Fixture::mlxModel();
        provider.name = c.name;
        // The outer parentheses keep the macro from splitting the braced arguments at their
        // commas.
        EXPECT_EQ((TranscriptionProviderLogoViewModel{provider, 24, true, 1}.fallbackText()), c.text);
    }
}

TEST(TranscriptionProviderLogoViewModelTest, TileMeasuresFollowTheSize) {
    struct Case {
        double size;
        const char* name;
        double corner, mark, shadowRadius, shadowOffset, badgeFont;
    };
    // The measures are fractions of the size until a floor applies: at 10 the mark would be 6.8
    // but stays at 8, and the shadow offset would be 0.8 but stays at 1. The badge font is 0.55 of
    // the mark edge for two letters and 0.42 for the longer fallback text.
    const Case cases[] = {
        {10, "ab", 2.8, 8, 1.8, 1, 8 * 0.55},
        {24, "", 24 * 0.28, 24 * 0.68, 24 * 0.18, 1.92, 24 * 0.68 * 0.42},
        {48, "Acme Speech", 48 * 0.28, 48 * 0.68, 48 * 0.18, 3.84, 48 * 0.68 * 0.55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto provider = Fixture::apiKeyCloudProvider();
        provider.name = c.name;
        const TranscriptionProviderLogoViewModel tile{provider, c.size, true, 1};
        EXPECT_DOUBLE_EQ(tile.cornerRadius(), c.corner);
        EXPECT_DOUBLE_EQ(tile.markEdge(), c.mark);
        EXPECT_DOUBLE_EQ(tile.shadowRadius(), c.shadowRadius);
        EXPECT_DOUBLE_EQ(tile.shadowOffsetY(), c.shadowOffset);
        EXPECT_DOUBLE_EQ(tile.badgeFontSize(), c.badgeFont);
    }
    const TranscriptionProviderLogoViewModel faint{Fixture::apiKeyCloudProvider(), 24, false, 1};
    EXPECT_EQ(faint.plateOpacity(), 0.4);
    EXPECT_EQ(faint.borderOpacity(), 0.02);
    EXPECT_EQ(faint.shadowOpacity(), 0.04);
}

class LogoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        std::filesystem::create_directories(root_ / "SonatraSettings" / "logos");
        TranscriptionProviderLogoImageStore::resetForTesting();
    }
    // Runs before the members are destroyed, so images from the temporary directory do not reach
    // later tests.
    void TearDown() override { TranscriptionProviderLogoImageStore::resetForTesting(); }
    std::filesystem::path logo(Key key) const {
        return root_ / "SonatraSettings" / "logos" / (std::string(base::rawValue(key)) + ".svg");
    }
    void place(const char* fixture, Key key) const {
        // Overwriting matters because one test places a second fixture under a key that already
        // has a file.
        std::filesystem::copy_file(platform::testing::fixturePath(std::string("logos/") + fixture), logo(key),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The order of these members matters: the root needs the directory, and the environment
    // variable needs the root. All three exist before SetUp runs.
    platform::testing::TemporaryDirectory directory_;
    std::filesystem::path root_ = directory_.path();
    platform::testing::ScopedEnvironment resources_{"MIRELUNE_RESOURCES_DIR", root_.string()};
};

TEST_F(LogoStoreTest, NormalisesTheNominalSize) {
    struct Case {
        const char* fixture;
        Key key;
        QSizeF size;
    };
    // The longer edge becomes 128 and the ratio is kept; a file without a usable size gets 24 by
    // 24. Each case has its own key, so the cache cannot answer for an earlier one.
    const Case cases[] = {
        {"wide.svg", Key::groq, {128, 64}},
        {"tall.svg", Key::qwen, {64, 128}},
        {"square.svg", Key::soniox, {128, 128}},
        {"zero.svg", Key::ibm, {24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        place(c.fixture, c.key);
        const auto image = TranscriptionProviderLogoImageStore::image(c.key);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, c.size);
    }
}

TEST_F(LogoStoreTest, KeepsWhatLoadedAndTriesAgainWhatDidNot) {
    place("unreadable.svg", Key::cohere);
    // A failed load must not be remembered, or the good file placed next would never be read.
    EXPECT_FALSE(TranscriptionProviderLogoImageStore::image(Key::cohere));
    place("square.svg", Key::cohere);
    ASSERT_TRUE(TranscriptionProviderLogoImageStore::image(Key::cohere));

    place("wide.svg", Key::doubao);
    ASSERT_TRUE(TranscriptionProviderLogoImageStore::image(Key::doubao));
    // With the file gone, the second request can succeed only from the cache.
    std::filesystem::remove(logo(Key::doubao));
    const auto cached = TranscriptionProviderLogoImageStore::image(Key::doubao);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size, QSizeF(128, 64));
}

TEST(TranscriptionProviderLogoResourcesTest, EveryKeyHasAMarkOfItsOwn) {
    platform::ui::testing::ensureWidgetApplication();
    // This test has no fixture directory, so the marks come from the regular resources. A result
    // of 128 by 128 means that the mark is square.
    TranscriptionProviderLogoImageStore::resetForTesting();
    for (const Key key : base::allCases<Key>()) {
        SCOPED_TRACE(std::string(base::rawValue(key)));
        const auto image = TranscriptionProviderLogoImageStore::image(key);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size, QSizeF(128, 128));
    }
}

}  // namespace
}  // namespace sonatrasettings
