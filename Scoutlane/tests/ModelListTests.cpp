/*
 * Tests the list that the search panel renders: its sections, the flags on its rows, hovering and
 * choosing. The fixture owns the selection, the defaults and a log of picks, and builds panels
 * whose binding and callback write back into it. A test changes the panel through its methods,
 * renders again and looks at the resulting items. Sections are compared through a short text form,
 * so a failure shows the whole list at once.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/InMemoryDefaults.h>

#include <base/Text.h>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Models = std::vector<AIModelReference>;
using Optional = std::optional<std::string>;

// One letter per item: r row, d divider, h header, e empty state; rows add their id.
std::vector<std::string> shape(const std::vector<ModelListItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        if (const auto* row = std::get_if<ModelRowItem>(&item)) result.push_back("r " + row->model.id);
        if (const auto* divider = std::get_if<ModelDividerItem>(&item)) {
            // The padding is part of the text because it tells the two dividers apart: d4 follows
            // the favourites, d6 separates groups.
            result.push_back("d" + std::to_string(static_cast<int>(divider->verticalPadding)));
        }
        if (const auto* header = std::get_if<ModelGroupHeaderItem>(&item)) {
            result.push_back("h " + header->prefix + " " + std::to_string(header->count));
        }
        if (std::holds_alternative<ModelEmptyStateItem>(item)) result.push_back("e");
    }
    return result;
}

// The id is also the name, so a query can only match through the id, and the provider is always
// "P", the one whose favourites the section cases set.
Models withIds(const std::vector<std::string>& ids) {
    Models models;
    for (const auto& id : ids) models.push_back({id, id, "P"});
    return models;
}

class ModelListTest : public ::testing::Test {
protected:
    void SetUp() override { base::setCollationLocale("en_US"); }
    void TearDown() override { base::setCollationLocale(""); }

    ModelSearchPanel shown(Models models, Optional provider = std::nullopt) {
        ModelSearchPanelInputs in{std::move(models), {}, binding(), provider,
                                  [this](const AIModelReference& model) { picked.push_back(model); }};
        // The panel gets the same inputs twice, first copied into the constructor and then moved
        // into update(), so the move has to come last. The binding and the callback hold a pointer
        // to the fixture, which must outlive the panel.
        ModelSearchPanel panel(in, *defaults);
        panel.update(std::move(in));
        return panel;
    }

    // Counts the writes, so a test sees that choosing the same row twice writes once.
    platform::ui::Binding<Optional> binding() {
        return {[this] { return selection; },
                [this](const Optional& value) {
                    selection = value;
                    ++writes;
                }};
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    int writes = 0;
    Models picked;
};

struct ListCase {
    const char* name;
    std::vector<std::string> ids;
    std::vector<std::string> favourites;
    std::string query;
    std::vector<std::string> shape;
};

TEST_F(ModelListTest, Sections) {
    std::vector<std::string> ten;
    // Ten models is the largest list that stays flat. The eleventh id turns on grouping, and
    // having no slash it lands after the last group behind a divider.
    for (int i = 0; i < 10; ++i) ten.push_back("o/m" + std::to_string(i));
    auto eleven = ten;
    eleven.push_back("plain");
    std::vector<std::string> tenShape;
    for (const auto& id : ten) tenShape.push_back("r " + id);
    auto elevenShape = tenShape;
    // The flat shape is reused: the header goes in front of the ten rows, and the divider and the
    // plain row go behind them.
    elevenShape.insert(elevenShape.begin(), "h o 10");
    elevenShape.insert(elevenShape.end(), {"d6", "r plain"});

    const std::vector<ListCase> cases{
        {"10 flat", ten, {}, "", tenShape},
        {"11 grouped, no-prefix ids last without header", eleven, {}, "", elevenShape},
        {"all favourites give no divider", {"a", "b"}, {"a", "b"}, "", {"r a", "r b"}},
        {"favourites then divider", {"a", "b"}, {"b"}, "", {"r b", "d4", "r a"}},
        {"the empty state even with favourites", {"a", "b"}, {"a"}, "zzz", {"e"}},
        {"letter case makes separate headers",
         {"acme/1", "Acme/2", "acme/3", "b/1", "b/2", "b/3", "c/1", "c/2", "c/3", "c/4", "c/5"},
         {},
         "",
         {"h acme 2", "r acme/1", "r acme/3", "d6", "h Acme 1", "r Acme/2", "d6", "h b 3", "r b/1", "r b/2", "r b/3",
          "d6", "h c 5", "r c/1", "r c/2", "r c/3", "r c/4", "r c/5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one defaults object, so favourites starred by an earlier case would
        // otherwise still be there and the toggle below would take them off.
        mirelunestorage::ModelFavoritesStorage::defaultsKey("P").write({}, *defaults);
        auto panel = shown(withIds(c.ids));
        for (const auto& id : c.favourites) panel.toggleFavorite(id, "P");
        panel.setSearchQuery(c.query);
        EXPECT_EQ(shape(panel.render().listItems), c.shape);
    }
}

TEST_F(ModelListTest, Rows) {
    selection = "x";
    auto panel = shown({{"x", "x", "P"}, {"y", "Why", "P"}});
    auto rows = panel.render().listItems;
    // This reference points into rows and is dead once rows is assigned again further down, so all
    // checks on it must come before that.
    const auto& first = std::get<ModelRowItem>(rows[0]);
    EXPECT_FALSE(first.showsSecondLine);  // the name equals the id
    EXPECT_TRUE(first.isSelected);
    EXPECT_EQ(first.identity, "P::x::favorite=false");
    EXPECT_TRUE(std::get<ModelRowItem>(rows[1]).showsSecondLine);

    panel.toggleFavorite("x", "P");
    rows = panel.render().listItems;
    const auto& starred = std::get<ModelRowItem>(rows[0]);
    // The identity changes with the star while the key stays "P::x". Selection follows the model
    // and not the identity, so the row is still selected after it moves to the favourites.
    EXPECT_EQ(starred.identity, "P::x::favorite=true");
    EXPECT_TRUE(starred.isSelected);
    EXPECT_TRUE(starred.isFavorite);
    EXPECT_EQ(starred.key, "P::x");
}

TEST_F(ModelListTest, HoverMovesWhateverTheEventOrder) {
    auto panel = shown(withIds({"a", "b"}));
    // Leaving one row and entering the next can arrive in either order. An exit may clear the
    // hover only if it names the row that is hovered now; otherwise the late exit of "a" would
    // wipe out "b".
    panel.hoverEnter("P::a");
    panel.hoverExit("P::a");
    panel.hoverEnter("P::b");
    EXPECT_EQ(panel.state().hoveredModelKey, "P::b");
    panel.hoverEnter("P::a");
    panel.hoverEnter("P::b");
    panel.hoverExit("P::a");  // a late exit of A leaves B
    EXPECT_EQ(panel.state().hoveredModelKey, "P::b");
    const auto rows = panel.render().listItems;
    EXPECT_FALSE(std::get<ModelRowItem>(rows[0]).isHovered);
    EXPECT_TRUE(std::get<ModelRowItem>(rows[1]).isHovered);
}

TEST_F(ModelListTest, ChoosingARow) {
    const AIModelReference q1{"m", "M", "Q"};
    struct Case {
        Optional provider;
        int writesAfterTwoChoices;
        Optional selectionAfter;
    };
    // Without a fixed provider the first choice writes "m" and the second finds it already
    // selected, so there is one write. With provider "P" a model of "Q" must not touch the
    // selection at all. The callback runs for both choices either way, and the active provider
    // moves to "Q".
    for (const auto& c : {Case{std::nullopt, 1, "m"}, Case{"P", 0, std::nullopt}}) {
        selection.reset();
        writes = 0;
        picked.clear();
        auto panel = shown({{"a", "a", "P"}, q1}, c.provider);
        panel.choose(q1);
        panel.choose(q1);
        EXPECT_EQ(writes, c.writesAfterTwoChoices);
        EXPECT_EQ(selection, c.selectionAfter);
        EXPECT_EQ(picked, (Models{q1, q1}));
        EXPECT_EQ(panel.state().activeProviderID, "Q");
    }
}

TEST_F(ModelListTest, TheSameProviderAndIdTwiceShareOneKey) {
    selection = "d";
    auto panel = shown(withIds({"d", "d"}));
    // Hover and selection are looked up by value and not by position, so two equal entries light
    // up together. Neither row may be dropped as a duplicate.
    panel.hoverEnter("P::d");
    const auto rows = panel.render().listItems;
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& item : rows) {
        const auto& row = std::get<ModelRowItem>(item);
        EXPECT_TRUE(row.isSelected);
        EXPECT_TRUE(row.isHovered);
    }
}

}  // namespace
}  // namespace scoutlane
