/*
 * Checks where the data files are placed, how missing folders are made, and how each provider's
 * favourite models are stored. The location tests swap the home folder and XDG_DATA_HOME for their
 * own scope, because the paths follow the environment. The folder test works on real files in a
 * temporary directory, and the favourites test on a store in memory.
 */
#include <mirelunestorage/ModelFavoritesStorage.h>
#include <mirelunestorage/StoragePaths.h>

#include <base/Error.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace mirelunestorage {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnvironment;
using platform::testing::ScopedHome;

// Returns the file byte for byte. A file that cannot be opened gives an empty string, so comparing
// with a text also shows that the file is still there.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StoragePathsIntegrationTest, LocationsLieBelowTheDataHome) {
    ScopedHome home;
    // Only named, never created, which the last check of this test relies on.
    const fs::path data = home.path() / "data";
    ScopedEnvironment xdg("XDG_DATA_HOME", data.string());
    const fs::path history = data / "Mirelune" / "Sonatra" / "History";

    EXPECT_EQ(StoragePaths::applicationSupportRoot(), data / "Mirelune");
    EXPECT_EQ(StoragePaths::voiceOperationHistoryStoreURL(), history / "voice-operation-history.store");
    EXPECT_EQ(StoragePaths::voiceOperationHistoryURL(), history / "voice-operation-history.json");
    EXPECT_EQ(StoragePaths::voiceOperationHistoryAudioDirectory(), history / "Audio");
    EXPECT_FALSE(fs::exists(data)) << "asking for a location creates nothing";
}

TEST(StoragePathsIntegrationTest, RelativeDataHomeIsIgnored) {
    ScopedHome home;
    // A relative value would make the location depend on the working directory. It is treated like
    // an unset variable, which leads to .local/share below the home.
    ScopedEnvironment xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(StoragePaths::applicationSupportRoot(), home.path() / ".local" / "share" / "Mirelune");
}

TEST(StoragePathsIntegrationTest, EnsureDirectoryExists) {
    platform::testing::TemporaryDirectory directory;
    const fs::path file = directory / "occupied";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // next step.
    std::ofstream(file) << "keep me";
    const fs::path existing = directory / "existing";
    fs::create_directory(existing);
    std::ofstream(existing / "inside") << "still here";

    // A file in the way: code 1, the path named, the file untouched.
    try {
        StoragePaths::ensureDirectoryExists(file);
        // Reached only when nothing was thrown; without it a call that wrongly succeeded would
        // pass in silence.
        ADD_FAILURE() << "expected an error";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.domain(), "MireluneStorage");
        EXPECT_EQ(error.code(), 1);
        EXPECT_EQ(error.message(), "Expected directory at " + file.string() + " but found a file.");
    }
    EXPECT_EQ(contents(file), "keep me");

    // An existing folder stays as it is.
    StoragePaths::ensureDirectoryExists(existing);
    EXPECT_EQ(contents(existing / "inside"), "still here");

    // Three missing levels are made.
    const fs::path deep = directory / "a" / "b" / "c";
    StoragePaths::ensureDirectoryExists(deep);
    EXPECT_TRUE(fs::is_directory(deep));

    // A file in the way of a parent: the system's error, not the code for the folder itself.
    try {
        StoragePaths::ensureDirectoryExists(file / "below");
        ADD_FAILURE() << "expected an error";
    } catch (const base::Error& error) {
        EXPECT_NE(error.domain(), "MireluneStorage");
    }
    EXPECT_EQ(contents(file), "keep me");
}

// The provider id is appended to the prefix unchanged: an empty id leaves the bare prefix, and
// slashes, dots and spaces are kept.
TEST(ModelFavoritesStorageTest, KeyNamesAndDefaults) {
    struct Case {
        std::string providerID;
        std::string key;
    };
    const Case cases[] = {
        {"openai", "Mirelune_AIProviders_Favorites_openai"},
        {"", "Mirelune_AIProviders_Favorites_"},
        {"custom/with.dots and spaces", "Mirelune_AIProviders_Favorites_custom/with.dots and spaces"},
    };
    auto defaults = platform::testing::inMemoryDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.providerID);
        EXPECT_EQ(ModelFavoritesStorage::key(c.providerID), c.key);
        auto key = ModelFavoritesStorage::defaultsKey(c.providerID);
        EXPECT_EQ(key.name(), c.key);
        EXPECT_TRUE(key.read(*defaults).empty());
        // The read above has registered the empty list under this name, so the plain lookup finds
        // an empty list and not a missing value.
        EXPECT_EQ(defaults->stringArray(c.key), std::vector<std::string>{});

        key.write({"gpt-a", "gpt-b"}, *defaults);
        // Reads through a second key object made from the same id. The name alone ties a key to
        // its list, so callers need not keep the object.
        EXPECT_EQ(ModelFavoritesStorage::defaultsKey(c.providerID).read(*defaults), (std::vector<std::string>{"gpt-a", "gpt-b"}));
    }
}

}  // namespace
}  // namespace mirelunestorage
