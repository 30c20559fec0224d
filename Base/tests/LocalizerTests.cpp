#include <base/Localizer.h>
#include <base/Resources.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnvironment;
using platform::testing::TemporaryDirectory;

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class LocalizerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { base::Localizer::resetForTesting(); }
    void TearDown() override { base::Localizer::resetForTesting(); }

    TemporaryDirectory resources;
    ScopedEnvironment override{"MIRELUNE_RESOURCES_DIR", resources.path().string()};
};

TEST_F(LocalizerIntegrationTest, LooksKeysUpInTheLibraryTable) {
    writeFile(resources / "Sample" / "Localizable.json",
              R"({"Menu.Quit": "Quit Mirelune", "Menu.Count": "%lld items", "Broken": 5})");
    writeFile(resources / "Other" / "Localizable.json", R"({"Menu.Quit": "Leave"})");
    struct Case {
        const char* library;
        const char* key;
        std::optional<const char*> fallback;
        const char* expected;
    };
    const Case cases[] = {
        {"Sample", "Menu.Quit", {}, "Quit Mirelune"},
        {"Sample", "Menu.Quit", "Quit", "Quit Mirelune"},   // the table wins over the inline text
        {"Other", "Menu.Quit", {}, "Leave"},                // each library has its own table
        {"Sample", "Menu.Missing", {}, "Menu.Missing"},     // a missing key gives the key
        {"Sample", "Menu.Missing", "Fallback", "Fallback"},
        {"Sample", "Broken", {}, "Broken"},                 // a value that is not text is no entry
        {"NoSuchLibrary", "Menu.Quit", "Quit", "Quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.key);
        EXPECT_EQ(c.fallback ? base::Localizer::string(c.library, c.key, *c.fallback) : base::Localizer::string(c.library, c.key),
                  c.expected);
    }
}

TEST_F(LocalizerIntegrationTest, ReadsEachTableOnce) {
    writeFile(resources / "Sample" / "Localizable.json", R"({"Key": "first"})");
    EXPECT_EQ(base::Localizer::string("Sample", "Key"), "first");
    writeFile(resources / "Sample" / "Localizable.json", R"({"Key": "second"})");
    EXPECT_EQ(base::Localizer::string("Sample", "Key"), "first");
    base::Localizer::resetForTesting();
    EXPECT_EQ(base::Localizer::string("Sample", "Key"), "second");
}

TEST_F(LocalizerIntegrationTest, AnUnreadableTableGivesTheKeys) {
    writeFile(resources / "Sample" / "Localizable.json", R"({"Key": "value")");
    EXPECT_EQ(base::Localizer::string("Sample", "Key"), "Key");
    writeFile(resources / "Array" / "Localizable.json", R"(["Key"])");
    EXPECT_EQ(base::Localizer::string("Array", "Key", "inline"), "inline");
}

TEST(LocalizerTest, FormatFillsPlaceholders) {
    struct Case {
        const char* format;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"“%@” is %@.", {"Model", "1.5 GB"}, "“Model” is 1.5 GB."},
        {"%d of %ld, %lld and %u or %llu", {"1", "2", "3", "4", "5"}, "1 of 2, 3 and 4 or 5"},
        {"100%% sure", {}, "100% sure"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"%1$@ and %1$@", {"x"}, "x and x"},
        {"%@ %@", {"only"}, "only %@"},           // a missing argument leaves the placeholder
        {"%3$@", {"a"}, "%3$@"},
        {"%s %x %", {"a"}, "%s %x %"},            // not placeholders we fill
        {"no placeholders", {"unused"}, "no placeholders"},
        {"%@%@", {"%@", "!"}, "%@!"},            // arguments are not formats themselves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(base::formatLocalized(c.format, c.arguments), c.expected);
    }
}

TEST(ResourcesIntegrationTest, FindsFilesBesideTheExecutableAndThroughTheOverride) {
    ScopedEnvironment noOverride("MIRELUNE_RESOURCES_DIR", std::nullopt);
    // The build tree keeps every library's resources in share/mirelune beside bin/.
    const fs::path buildShare = platform::testing::executableDirectory() / ".." / "share" / "mirelune";
    const fs::path library = buildShare / "ResourcesProbe";
    writeFile(library / "probe.txt", "build tree");
    struct Cleanup {
        fs::path path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup{library};

    auto found = base::Resources::path("ResourcesProbe", "probe.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::canonical(*found), fs::canonical(library / "probe.txt"));
    EXPECT_EQ(fs::canonical(*base::Resources::directory("ResourcesProbe")), fs::canonical(library));
    EXPECT_FALSE(base::Resources::path("ResourcesProbe", "absent.txt"));
    EXPECT_FALSE(base::Resources::directory("NoSuchLibrary"));

    // The override comes first; a file it lacks is still found in the build tree.
    TemporaryDirectory overrideRoot;
    ScopedEnvironment override("MIRELUNE_RESOURCES_DIR", overrideRoot.path().string());
    writeFile(overrideRoot / "ResourcesProbe" / "probe.txt", "override");
    writeFile(overrideRoot / "ResourcesProbe" / "only-here.txt", "override");
    writeFile(library / "only-build.txt", "build tree");
    EXPECT_EQ(base::Resources::path("ResourcesProbe", "probe.txt"), (overrideRoot.path() / "ResourcesProbe" / "probe.txt").lexically_normal());
    EXPECT_TRUE(base::Resources::path("ResourcesProbe", "only-here.txt"));
    EXPECT_EQ(fs::canonical(*base::Resources::path("ResourcesProbe", "only-build.txt")), fs::canonical(library / "only-build.txt"));
    EXPECT_EQ(base::Resources::directory("ResourcesProbe"), (overrideRoot.path() / "ResourcesProbe").lexically_normal());
}

}  // namespace
