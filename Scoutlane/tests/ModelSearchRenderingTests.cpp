/*
 * Checks what the panel computes for drawing: header, chip row, filtered models, highlight terms
 * and the scroll requests that update() returns. Tests build a panel from inputs, apply actions
 * such as toggling a filter, and compare render() or state() with the expected values. The inputs
 * bind to the fixture's selection, so a test changes that first and then calls update() with new
 * inputs. Filters, favourites and the active tab carry over between updates, which is why the
 * order of calls matters here.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/InMemoryDefaults.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <functional>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Models = std::vector<AIModelReference>;
using Optional = std::optional<std::string>;

// numbered("alpha", 6, "P") gives ids alpha-0 to alpha-5. The stem before the dash is also the tag
// under which the chips group them.
Models numbered(const std::string& stem, int count, const std::string& provider) {
    Models models;
    for (int i = 0; i < count; ++i) {
        models.push_back({stem + "-" + std::to_string(i), stem + " " + std::to_string(i), provider});
    }
    return models;
}

// a is taken by value, so the caller's list stays unchanged and the copy is extended and returned.
Models concat(Models a, const Models& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> ids(const Models& models) {
    std::vector<std::string> result;
    for (const auto& model : models) result.push_back(model.id);
    return result;
}

std::vector<std::string> chipTags(const ModelSearchPanelRendering& r) {
    std::vector<std::string> tags;
    for (const auto& chip : r.chipOrder) tags.push_back(chip.tag);
    return tags;
}

class ModelSearchRenderingTest : public ::testing::Test {
protected:
    // Sets a fixed collation locale, so that sorted tags and models do not depend on the machine's
    // settings.
    void SetUp() override { base::setCollationLocale("en_US"); }
    void TearDown() override { base::setCollationLocale(""); }

    ModelSearchPanelInputs inputs(Models models, std::vector<ModelSearchProviderScope> scopes,
                                  Optional provider = std::nullopt) {
        return {std::move(models), std::move(scopes), platform::ui::Binding<Optional>::over(selection), provider,
                [this](const AIModelReference& model) { picked.push_back(model); }};
    }

    // Constructs the panel and runs its first update, whose scroll request is dropped. Later
    // updates in a test are therefore never the first showing. The inputs are copied for the
    // constructor and moved only into update().
    ModelSearchPanel shown(ModelSearchPanelInputs in) {
        ModelSearchPanel panel(in, *defaults);
        panel.update(std::move(in));
        return panel;
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    Models picked;
};

struct RenderingCase {
    const char* name;
    Models models;
    std::vector<ModelSearchProviderScope> scopes;
    // Runs after the first update and before render(), so check sees the combined effect of all
    // its calls.
    std::function<void(ModelSearchPanel&)> act;
    std::function<void(const ModelSearchPanelRendering&)> check;
};

TEST_F(ModelSearchRenderingTest, PanelStates) {
    const Models ab = concat(numbered("alpha", 6, "P"), numbered("beta", 6, "P"));  // 12 models
    // A scope with 0 models hides the header but leaves the list whole, so all 3 models remain.
    // Chips widen each other, giving 6 + 6 = 12, while the query narrows their result: "b5" fits
    // beta-5 although the two characters are not adjacent there. Selected chips move to the front
    // of chipOrder but not of filterTags, and beta keeps its count of 6 under the query "beta-1".
    // Highlight terms put the query before the tags.
    const std::vector<RenderingCase> cases{
        {"no visible scope", numbered("m", 3, "P"), {{"P", "P", 0}}, [](auto&) {},
         [](const auto& r) {
             EXPECT_FALSE(r.showsHeader);
             EXPECT_EQ(r.searchRowTopPadding, 12);
             EXPECT_EQ(r.activeProviderID, std::nullopt);
             EXPECT_EQ(r.filteredModels.size(), 3u);
         }},
        {"header with a scope", numbered("m", 3, "P"), {{"P", "P", 3}}, [](auto&) {},
         [](const auto& r) {
             EXPECT_TRUE(r.showsHeader);
             EXPECT_EQ(r.searchRowTopPadding, 0);
         }},
        {"9 models give no chip row", numbered("m", 9, "P"), {}, [](auto&) {},
         [](const auto& r) {
             EXPECT_FALSE(r.showsChipRow);
             EXPECT_TRUE(r.chipOrder.empty());
         }},
        {"10 models give the chip row", numbered("m", 10, "P"), {}, [](auto&) {},
         [](const auto& r) {
             EXPECT_TRUE(r.showsChipRow);
             EXPECT_EQ(r.chipOrder, (std::vector<ModelFilterChip>{{"m", 10, false}}));
         }},
        {"a single space filters as typed", Models{{"a b", "a b", "P"}, {"x", "x", "P"}, {"y-1", "y-1", "P"}}, {},
         [](auto& p) { p.setSearchQuery(" "); },
         [](const auto& r) {
             EXPECT_TRUE(r.showsClearButton);
             EXPECT_EQ(ids(r.filteredModels), std::vector<std::string>{"a b"});
             EXPECT_EQ(r.highlightTerms, std::vector<std::string>{" "});
         }},
        {"chips combine with or", ab, {},
         [](auto& p) {
             p.toggleFilter("alpha");
             p.toggleFilter("beta");
         },
         [](const auto& r) { EXPECT_EQ(r.filteredModels.size(), 12u); }},
        {"search and chips combine with and", ab, {},
         [](auto& p) {
             p.toggleFilter("alpha");
             p.toggleFilter("beta");
             p.setSearchQuery("b5");
         },
         [](const auto& r) {
             EXPECT_EQ(ids(r.filteredModels), std::vector<std::string>{"beta-5"});
             EXPECT_EQ(r.highlightTerms, (std::vector<std::string>{"b5", "alpha", "beta"}));
         }},
        {"selected chips lead, counts ignore the query", ab, {},
         [](auto& p) {
             p.toggleFilter("beta");
             p.setSearchQuery("beta-1");
         },
         [](const auto& r) {
             EXPECT_EQ(chipTags(r), (std::vector<std::string>{"beta", "alpha"}));
             EXPECT_EQ(r.chipOrder.front(), (ModelFilterChip{"beta", 6, true}));
             EXPECT_EQ(r.filterTags, (std::vector<std::string>{"alpha", "beta"}));
             EXPECT_TRUE(r.showsResetFilters);
         }},
        {"favourite split keeps a second provider's same id apart",
         {{"x", "X", "P1"}, {"y", "Y", "P1"}, {"x", "X", "P2"}}, {},
         [](auto& p) { p.toggleFavorite("x", "P1"); },
         [](const auto& r) {
             ASSERT_EQ(r.favoriteGroup.size(), 1u);
             EXPECT_EQ(r.favoriteGroup.front().providerID, "P1");
             EXPECT_EQ(r.otherGroup, (Models{{"y", "Y", "P1"}, {"x", "X", "P2"}}));
         }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas shared by one loop, so without the trace a failure would
        // not tell which case it belongs to.
        SCOPED_TRACE(c.name);
        // A new panel for each case, because filters and the query would otherwise leak into the
        // next one. Favourites go to the fixture's defaults, which all cases share.
        auto panel = shown(inputs(c.models, c.scopes));
        c.act(panel);
        c.check(panel.render());
    }
}

TEST_F(ModelSearchRenderingTest, ChangedModelsAndScopesPruneFilters) {
    const Models ab = concat(numbered("alpha", 6, "P"), numbered("beta", 6, "P"));
    auto panel = shown(inputs(ab, {{"P", "P", 12}}));
    panel.toggleFilter("alpha");
    panel.toggleFilter("beta");
    // Written straight to the defaults, past the panel, so only the next update can bring it in.
    // The store is kept per provider and holds bare ids; the panel's own set holds keys such as
    // P::beta-1.
    mirelunestorage::ModelFavoritesStorage::defaultsKey("P").write({"beta-1"}, *defaults);
    // No model carries the alpha tag any more, so that filter is dropped, while beta still has
    // models and stays selected.
    panel.update(inputs(numbered("beta", 12, "P"), {{"P", "P", 12}}));
    EXPECT_EQ(panel.state().selectedFilters, std::set<std::string>{"beta"});
    EXPECT_EQ(panel.state().favorites, std::set<std::string>{"P::beta-1"});

    auto scoped = shown(inputs(concat(ab, numbered("gamma", 12, "Q")), {{"P", "P", 12}, {"Q", "Q", 12}}));
    scoped.toggleFilter("alpha");
    // P falls to 0 models, so the active tab moves to Q. Q offers only gamma models, which leaves
    // the alpha filter without a match, and it is dropped.
    scoped.update(inputs(concat(ab, numbered("gamma", 12, "Q")), {{"P", "P", 0}, {"Q", "Q", 12}}));
    EXPECT_EQ(scoped.state().activeProviderID, "Q");
    EXPECT_TRUE(scoped.state().selectedFilters.empty());
}

TEST_F(ModelSearchRenderingTest, ProviderChangeKeepsATagTheNewProviderLacks) {
    const Models all = concat(concat(numbered("alpha", 6, "P"), numbered("beta", 6, "P")), numbered("gamma", 12, "Q"));
    const std::vector<ModelSearchProviderScope> scopes{{"P", "P", 12}, {"Q", "Q", 12}};
    selection = "alpha-1";
    auto panel = shown(inputs(all, scopes, "P"));
    panel.toggleFilter("alpha");
    selection = "gamma-1";
    // Only the selection and its provider change; models and scopes are the same as before. The
    // tab follows to Q, but nothing prunes the filters, unlike in the test above.
    const auto scroll = panel.update(inputs(all, scopes, "Q"));
    EXPECT_EQ(scroll, (ModelSearchPanelScroll{"Q::gamma-1", false}));
    const auto r = panel.render();
    EXPECT_EQ(r.activeProviderID, "Q");
    EXPECT_EQ(panel.state().selectedFilters, std::set<std::string>{"alpha"});
    // With alpha still selected, no gamma model passes and alpha has no chip to switch it off. The
    // reset button is then the way back to a filled list.
    EXPECT_TRUE(r.showsResetFilters);
    EXPECT_EQ(chipTags(r), std::vector<std::string>{"gamma"});
    EXPECT_TRUE(r.filteredModels.empty());
    EXPECT_EQ(r.highlightTerms, std::vector<std::string>{"alpha"});
}

TEST_F(ModelSearchRenderingTest, FirstShownAndSelectionScrolls) {
    const Models models = numbered("m", 3, "P");
    selection = "m-2";
    // Built by hand instead of with shown(), which would use up the first update and discard its
    // request.
    ModelSearchPanel panel(inputs(models, {}), *defaults);
    // The flag is true only for the request made at the first showing; later changes of the
    // selection give false.
    EXPECT_EQ(panel.update(inputs(models, {})), (ModelSearchPanelScroll{"P::m-2", true}));
    EXPECT_EQ(panel.update(inputs(models, {})), std::nullopt);  // nothing changed
    selection = std::nullopt;
    EXPECT_EQ(panel.update(inputs(models, {})), std::nullopt);  // a change to none scrolls nothing
    selection = "m-0";
    EXPECT_EQ(panel.update(inputs(models, {})), (ModelSearchPanelScroll{"P::m-0", false}));
}

TEST_F(ModelSearchRenderingTest, ProviderTabsAndScrollOffset) {
    const Models all = concat(numbered("alpha", 12, "P"), numbered("gamma", 12, "Q"));
    auto panel = shown(inputs(all, {{"P", "P", 12}, {"Q", "Q", 0}}));
    // Q has 0 models, so it is missing from visibleScopes and P becomes active without a selected
    // provider.
    const auto r = panel.render();
    EXPECT_EQ(r.visibleScopes, (std::vector<ModelSearchProviderScope>{{"P", "P", 12}}));
    EXPECT_EQ(r.activeProviderID, "P");

    // The button appears strictly below -40, so -40 itself still hides it. All offsets run on one
    // panel, and the final 0 checks that the flag is taken back after -500 had set it.
    const std::vector<std::pair<double, bool>> offsets{{10, false}, {-40, false}, {-41, true}, {-500, true}, {0, false}};
    for (const auto& [offset, shows] : offsets) {
        panel.scrollOffsetChanged(offset);
        EXPECT_EQ(panel.state().showScrollToTop, shows) << offset;
    }
    panel.toggleFilter("alpha");
    panel.hoverEnter("P::alpha-1");
    // Turns the flag on again after the loop left it off, so the check at the end proves that
    // choosing a tab clears it.
    panel.scrollOffsetChanged(-100);
    panel.chooseProvider("P");  // the active tab again still clears
    EXPECT_EQ(panel.state().activeProviderID, "P");
    EXPECT_TRUE(panel.state().selectedFilters.empty());
    EXPECT_EQ(panel.state().hoveredModelKey, std::nullopt);
    EXPECT_FALSE(panel.state().showScrollToTop);
}

}  // namespace
}  // namespace scoutlane
