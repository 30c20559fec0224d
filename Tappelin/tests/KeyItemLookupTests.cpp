#include <tappelin/KeyItemLookup.h>
#include <tappelin/KeyboardLongPressAlternates.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace {

using tappelin::KeyItem;
using tappelin::keyItem;
using tappelin::keyboardLayout;
namespace Alternates = tappelin::KeyboardLongPressAlternates;

TEST(KeyItemTest, TheIdIsLabelDashCodeAndEqualityTakesEveryField) {
    const KeyItem escape("esc", 53, 1);
    EXPECT_EQ(escape.id, "esc-53");
    EXPECT_EQ(escape, KeyItem("esc", 53, 1));
    EXPECT_NE(escape, KeyItem("esc", 53, 1.5));
    EXPECT_NE(KeyItem("shift", 56, 2.25), KeyItem("shift", 60, 2.25));
}

TEST(KeyboardLayoutTest, SixRowsOfFourteenAndAHalfUnitsWithDistinctCodes) {
    const auto& rows = keyboardLayout();
    ASSERT_EQ(rows.size(), 6u);
    const std::size_t keysPerRow[] = {14, 14, 14, 13, 12, 10};
    std::set<std::uint16_t> codes;
    std::size_t keys = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[index].size(), keysPerRow[index]);
        const double units = std::accumulate(rows[index].begin(), rows[index].end(), 0.0, [](double sum, const KeyItem& key) { return sum + key.width; });
        EXPECT_DOUBLE_EQ(units, 14.5);
        for (const KeyItem& key : rows[index]) codes.insert(key.keyCode);
        keys += rows[index].size();
    }
    EXPECT_EQ(keys, 77u);
    EXPECT_EQ(codes.size(), 77u);
    EXPECT_EQ(rows[1][0].label, "`");
    EXPECT_EQ(rows[2][13].label, "\\");
    EXPECT_EQ(rows[5][8].id, "▲▼-126");
}

TEST(KeyboardLayoutTest, KeysAreFoundByCodeWithTheArrowHalvesOfTheirOwn) {
    struct Case {
        std::uint16_t keyCode;
        std::optional<KeyItem> key;
    };
    const Case cases[] = {
        {0, KeyItem("A", 0, 1)},
        {49, KeyItem("space", 49, 5)},
        {126, KeyItem("▲", 126, 1)},
        {125, KeyItem("▼", 125, 1)},
        {10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        EXPECT_EQ(keyItem(c.keyCode), c.key);
    }
    EXPECT_EQ(keyItem(126)->id, "▲-126");
    EXPECT_EQ(keyItem(125)->id, "▼-125");
}

TEST(KeyboardLongPressAlternatesTest, FortySevenKeysOfSingleCharactersInTableOrder) {
    int entries = 0;
    int withCircumflex = 0;
    for (std::uint16_t code = 0; code < 200; ++code) {
        auto alternates = Alternates::alternates(code);
        if (!alternates) continue;
        ++entries;
        for (const std::string& alternate : *alternates) {
            SCOPED_TRACE(alternate);
            EXPECT_EQ(base::graphemeCount(alternate), 1u);
            withCircumflex += alternate.find("\u0302") != std::string::npos;
        }
    }
    EXPECT_EQ(entries, 47);
    EXPECT_EQ(withCircumflex, 7);
    EXPECT_EQ(Alternates::alternates(14), (std::vector<std::string>{"è", "é", "ê", "ë", "ē", "ė", "ę"}));
    EXPECT_EQ(Alternates::alternates(0), (std::vector<std::string>{"à", "á", "â", "ä", "æ", "ã", "å", "ā"}));
    EXPECT_EQ(Alternates::alternates(46), (std::vector<std::string>{"\u00B5", "m\u0302"}));
    EXPECT_EQ(Alternates::alternates(56), std::nullopt);
    EXPECT_EQ(Alternates::alternates(50), (std::vector<std::string>{"`"}));
}

}  // namespace
