/*
 * Runs the search panel against a real defaults file in a temporary folder to check how favourites
 * are loaded, toggled and stored. The stored form is one ordered list of ids per provider, while
 * the panel's state holds a single set of "provider::id" keys. A toggle reads and writes the
 * stored list directly, and loading rebuilds the set from the lists.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/Testing.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Favorites = std::set<std::string>;

class ModelFavoritesIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    std::unique_ptr<platform::UserDefaults> open() { return platform::UserDefaults::atFile(folder / "defaults.json"); }

    // Reads the file itself rather than the defaults object, so a test must flush first or it may
    // see older content.
    nlohmann::json storedFile() const {
        std::ifstream in(folder / "defaults.json");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    ModelSearchPanel panel(std::vector<AIModelReference> models, platform::UserDefaults& defaults) {
        return ModelSearchPanel({std::move(models), {}, platform::ui::Binding<std::optional<std::string>>::over(selection),
                                 std::nullopt, nullptr},
                                defaults);
    }

    platform::testing::TemporaryDirectory folder;
    std::optional<std::string> selection;
    const std::vector<AIModelReference> models{{"a", "A", "P1"}, {"b", "B", "P1"}, {"c", "C", "P2"}};
};

TEST_F(ModelFavoritesIntegrationTest, TogglingWritesTheStoredListAtOnce) {
    auto defaults = open();
    const auto keyP1 = mirelunestorage::ModelFavoritesStorage::defaultsKey("P1");
    // "gone" belongs to no model in the fixture. It must survive loading and both toggles, so a
    // favourite is not lost when its model is absent from the list.
    keyP1.write({"b", "gone"}, *defaults);
    auto subject = panel(models, *defaults);
    subject.loadFavorites();
    EXPECT_EQ(subject.state().favorites, (Favorites{"P1::b", "P1::gone"}));

    subject.toggleFavorite("a", "P1");
    EXPECT_EQ(keyP1.read(*defaults), (std::vector<std::string>{"b", "gone", "a"}));  // new ids go last
    subject.toggleFavorite("a", "P1");
    EXPECT_EQ(keyP1.read(*defaults), (std::vector<std::string>{"b", "gone"}));
    EXPECT_EQ(subject.state().favorites, (Favorites{"P1::b", "P1::gone"}));

    subject.toggleFavorite("c", "P2");
    subject.toggleFavorite("c", "P2");  // the only favourite off leaves an empty list stored
    ASSERT_TRUE(defaults->flush());
    const auto stored = storedFile();
    // The entry has to exist as an empty array; at() throws if the key was removed instead.
    EXPECT_EQ(stored.at(mirelunestorage::ModelFavoritesStorage::key("P2")), nlohmann::json::array());
    EXPECT_EQ(stored.at(mirelunestorage::ModelFavoritesStorage::key("P1")), (nlohmann::json{"b", "gone"}));
}

TEST_F(ModelFavoritesIntegrationTest, TheStoredListDecidesTheToggle) {
    auto defaults = open();
    auto subject = panel(models, *defaults);
    subject.loadFavorites();
    // Another panel starred "a" meanwhile: this one's toggle takes it off, as the file says.
    mirelunestorage::ModelFavoritesStorage::defaultsKey("P1").write({"a"}, *defaults);
    // The panel's own set is still empty here, so a toggle that trusted it would add "a" a second
    // time instead of removing it.
    subject.toggleFavorite("a", "P1");
    EXPECT_EQ(mirelunestorage::ModelFavoritesStorage::defaultsKey("P1").read(*defaults), std::vector<std::string>{});
    EXPECT_FALSE(subject.state().favorites.contains("P1::a"));
}

TEST_F(ModelFavoritesIntegrationTest, LoadingReadsOnlyProvidersOfTheModelsAndReplacesTheSet) {
    auto defaults = open();
    mirelunestorage::ModelFavoritesStorage::defaultsKey("P9").write({"x"}, *defaults);
    mirelunestorage::ModelFavoritesStorage::defaultsKey("P2").write({"c"}, *defaults);
    auto subject = panel(models, *defaults);
    // Puts "P1::a" into the panel's set before any load. The stored list is then emptied behind
    // its back, so the key can only vanish if loading replaces the set rather than adding to it.
    // P9 has a stored favourite but no model, and therefore stays out.
    subject.toggleFavorite("a", "P1");
    mirelunestorage::ModelFavoritesStorage::defaultsKey("P1").write({}, *defaults);
    subject.loadFavorites();
    EXPECT_EQ(subject.state().favorites, (Favorites{"P2::c"}));
}

}  // namespace
}  // namespace scoutlane
