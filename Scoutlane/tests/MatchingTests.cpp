/*
 * Checks the text matching behind the model search and the tags and prefixes derived from model
 * ids. Matching is a case-folded, in-order search over whole characters, and splitting text marks
 * the parts that the terms hit. The tag tests turn ids into organisations and family words, with a
 * rule that changes once there are more than ten models. Counting a tag applies the same loose
 * matching to ids and names. Most tests are tables, so a new rule is usually one more row.
 */
#include <scoutlane/FuzzyMatch.h>
#include <scoutlane/ModelSearchPanel.h>
#include <scoutlane/TextSegment.h>

#include <base/Text.h>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;

// Each id also serves as the name, and all models share one provider, so a result can only come
// from the id.
std::vector<AIModelReference> modelsWithIds(const std::vector<std::string>& ids) {
    std::vector<AIModelReference> models;
    for (const auto& id : ids) models.push_back({id, id, "p"});
    return models;
}

struct FuzzyCase {
    std::string text;
    std::string query;
    bool matches;
};

TEST(FuzzyMatchTest, InOrderCaseFoldedSubsequence) {
    const std::vector<FuzzyCase> cases{
        {"Zeta-2", "z2", true},
        {"zeta-2-mini", "z2m", true},
        {"Orca Seven", "os", true},
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
        {"abc", "cb", false},
        {"ab", "ba", false},
        {"a", "aa", false},
        {"\u00e9t\u00e9", "e\u0301", true},        // canonical equivalence, text composed
        {"e\u0301clair", "\u00e9c", true},          // and query composed
        {"\u0130stanbul", "i\u0307s", true},        // İ lower-cases to i + combining dot
        {"\u0130stanbul", "is", false},             // the dot stays part of the cluster
        {"x\U0001F469\u200D\U0001F4BBy", "xy", true},  // the emoji cluster is one character
        {"\U0001F469\u200D\U0001F4BB", "\U0001F469", false},
        {"MODEL", "model", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fuzzyMatch(c.text, c.query), c.matches) << c.text << " / " << c.query;
    }
}

struct SplitCase {
    std::string text;
    std::vector<std::string> terms;
    std::vector<TextSegment> segments;
};

TEST(SplitTextTest, MarksOccurrencesThenCharacters) {
    // A term is first looked for as a whole; only when it occurs nowhere are its characters marked
    // one by one, as "os" does in "Orca Seven". Occurrences never overlap: in "abcd" the term "bc"
    // takes the c, so "cd" finds no place and the d stays plain. The number in a segment is its
    // position in the list, and empty text still gives one segment.
    const std::vector<SplitCase> cases{
        {"zeta-2b-mini", {"2B"}, {{0, "zeta-", false}, {1, "2b", true}, {2, "-mini", false}}},
        {"aaa", {"aa"}, {{0, "aa", true}, {1, "a", false}}},
        {"Orca Seven", {"os"}, {{0, "O", true}, {1, "rca ", false}, {2, "S", true}, {3, "even", false}}},
        {"Orca", {"   "}, {{0, "Orca", false}}},
        {"Orca", {}, {{0, "Orca", false}}},
        {"", {"a"}, {{0, "", false}}},
        {"abcd", {"bc", "cd"}, {{0, "a", false}, {1, "bc", true}, {2, "d", false}}},
        {"Zeta Mini", {" mini "}, {{0, "Zeta ", false}, {1, "Mini", true}}},
        {"caf\u00c9 bar", {"\u00e9"}, {{0, "caf", false}, {1, "\u00c9", true}, {2, " bar", false}}},
        {"acme/zeta", {"acme", "zeta"}, {{0, "acme", true}, {1, "/", false}, {2, "zeta", true}}},
        {"abc", {"xyz"}, {{0, "abc", false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitText(c.text, c.terms), c.segments) << c.text;
    }
}

TEST(SplitTextTest, SegmentsConcatenateToTheText) {
    // None of the terms may add, drop or re-case text, even when they overlap ("bo", "rea") or
    // spell the accent in decomposed form.
    const std::string text = "borealis/Orca-7-\u00e9dition";
    for (const auto& terms : std::vector<std::vector<std::string>>{{"o7"}, {"ORCA", "e\u0301"}, {"bo", "rea"}}) {
        std::string joined;
        for (const auto& segment : splitText(text, terms)) joined += segment.text;
        EXPECT_EQ(joined, text);
    }
}

struct TagCase {
    std::vector<std::string> ids;
    std::vector<std::string> tags;
};

class FilterTagsTest : public ::testing::Test {
protected:
    // The expected order relies on this locale: en_US collation puts "acme" before "Acme", while a
    // plain byte comparison would reverse them.
    void SetUp() override { base::setCollationLocale("en_US"); }
    void TearDown() override { base::setCollationLocale(""); }
};

TEST_F(FilterTagsTest, OrganisationsAndFamilyWords) {
    // "acme/zeta-2" yields the organisation acme and, from the piece after the slash cut at its
    // hyphen, the family zeta. Words made of digits alone are dropped, in other scripts too, while
    // "4o" and "3.5" stay. A third piece adds nothing, and "/zeta-2" has a single non-empty piece,
    // which is kept whole.
    const std::vector<TagCase> cases{
        {{"acme/zeta-2", "acme/zeta-2-mini", "borealis/orca-7"}, {"acme", "borealis", "orca", "zeta"}},
        {{"2024-preview"}, {}},
        {{"/zeta-2"}, {"zeta-2"}},
        {{"a/b/c"}, {"a", "b"}},
        {{"a//b"}, {"a", "b"}},
        {{"//"}, {}},
        {{"Acme/x", "acme/y"}, {"acme", "Acme", "x", "y"}},
        {{"4o-mini", "3.5-turbo", "\u0663\u0664-x"}, {"3.5", "4o"}},
        {{"gpt", "gpt-4", "solo"}, {"gpt", "solo"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelSearchPanel::extractFilterTags(modelsWithIds(c.ids)), c.tags) << c.ids.front();
    }
}

TEST_F(FilterTagsTest, ElevenModelsNeedTwoOfAFamilyButNotOfAnOrganisation) {
    std::vector<std::string> ids{"solo-1", "lone/x-1"};
    for (int i = 0; i < 9; ++i) ids.push_back("pair-" + std::to_string(i));
    EXPECT_EQ(ModelSearchPanel::extractFilterTags(modelsWithIds(ids)), (std::vector<std::string>{"lone", "pair"}));
    // Two ids plus nine pairs make eleven, where a family needs two models and only "pair" has
    // them; the organisation "lone" stays with one. Dropping one id leaves ten, and the single
    // families "solo" and "x" return.
    ids.pop_back();
    EXPECT_EQ(ModelSearchPanel::extractFilterTags(modelsWithIds(ids)),
              (std::vector<std::string>{"lone", "pair", "solo", "x"}));
}

TEST(ModelPrefixTest, FirstNonEmptyPieceOfSlashedIds) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"acme/zeta-2", "acme"}, {"zeta-2", ""}, {"/x/y", "x"}, {"a//b", "a"}, {"//", ""}};
    for (const auto& [id, prefix] : cases) {
        EXPECT_EQ(ModelSearchPanel::modelPrefix({id, id, "p"}), prefix) << id;
    }
}

TEST(CountForTagTest, CountsIdOrNameMatches) {
    const std::vector<AIModelReference> models{
        {"acme/zeta-2", "Zeta Two", "p"}, {"x-1", "Orca", "p"}, {"y", "Zed", "p"}};
    // "z" is found in the id of the first model and in the name Zed, hence 2; a model that matches
    // in both id and name still counts once.
    const std::vector<std::pair<std::string, long long>> cases{{"", 3}, {"z", 2}, {"orca", 1}, {"zt2", 1}, {"q", 0}};
    for (const auto& [tag, count] : cases) {
        EXPECT_EQ(ModelSearchPanel::countForTag(tag, models), count) << tag;
    }
}

}  // namespace
}  // namespace scoutlane
