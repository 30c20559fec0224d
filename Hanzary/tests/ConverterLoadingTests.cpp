#include "ConverterLoading.h"
#include "HanzaryTestSupport.h"
#include "OpenCCError.h"

#include <hanzary/OpenCC.h>

#include <base/JsonCoding.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hanzary {
namespace {

using testing::chainOf;
using testing::writeResource;
using Entries = std::map<std::string, std::string>;

std::vector<Entries> entriesOf(const std::vector<Dictionary>& dictionaries) {
    std::vector<Entries> entries;
    for (const auto& dictionary : dictionaries) entries.emplace_back(dictionary.begin(), dictionary.end());
    return entries;
}

DictDefinition definition(const std::string& json) { return base::decode<DictDefinition>(base::parseJson(json)); }

TEST(ConverterLoadingTest, ResourcesAreSearchedInThreePlaces) {
    struct Case {
        const char* label;
        std::vector<std::string> present;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"top level", {"s2t.json"}, "s2t.json"},
        {"type folder", {"config/s2t.json"}, "config/s2t.json"},
        {"Resources and type folder", {"Resources/config/s2t.json"}, "Resources/config/s2t.json"},
        {"the top level wins over the type folder", {"config/s2t.json", "s2t.json"}, "s2t.json"},
        {"the type folder wins over Resources", {"Resources/config/s2t.json", "config/s2t.json"}, "config/s2t.json"},
        {"another type folder is not searched", {"dictionary/s2t.json"}, std::nullopt},
        {"another extension is not found", {"config/s2t.txt"}, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::testing::TemporaryDirectory root;
        for (const auto& file : c.present) writeResource(root.path(), file, "{}");
        const auto found = findResource(root.path(), "s2t", "json", "config");
        EXPECT_EQ(found, c.found ? std::optional(root.path() / *c.found) : std::nullopt) << c.label;
    }
    EXPECT_EQ(findResource({}, "s2t", "json", "config"), std::nullopt) << "no root";
}

TEST(ConverterLoadingTest, DefinitionsYieldTheirDictionariesInOrder) {
    platform::testing::TemporaryDirectory root;
    writeResource(root.path(), "dictionary/One.txt", "1\tone\n");
    writeResource(root.path(), "dictionary/Two.txt", "2\ttwo\n");
    writeResource(root.path(), "dictionary/Three.txt", "3\tthree\n");
    const Entries one{{"1", "one"}}, two{{"2", "two"}}, three{{"3", "three"}};
    struct Case {
        const char* json;
        std::vector<Entries> expected;
    };
    const Case cases[] = {
        {R"({"type":"ocd2","file":"One.ocd2"})", {one}},
        {R"({"type":"ocd2","file":"One"})", {one}},
        {R"({"type":"txt","file":"One.ocd2"})", {one}},
        {R"({"type":"ocd2","file":"O.ocd2ne"})", {one}},  // every ".ocd2" goes, wherever it stands
        {R"({"type":"group","dicts":[{"type":"ocd2","file":"Three.ocd2"},)"
         R"({"type":"group","dicts":[{"type":"group","dicts":[{"type":"ocd2","file":"One.ocd2"}]},)"
         R"({"type":"ocd2","file":"Two.ocd2"}]}]})",
         {three, one, two}},
        {R"({"type":"group","dicts":[]})", {}},
        {R"({"type":"group"})", {}},
        {R"({"type":"mmseg","file":"One.ocd2"})", {}},
        {R"({"type":"Group","dicts":[{"type":"ocd2","file":"One.ocd2"}]})", {}},  // types compare exactly
        {R"({"type":"ocd2"})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(entriesOf(loadDicts(root.path(), definition(c.json))), c.expected) << c.json;
}

TEST(ConverterLoadingTest, MissingFilesNameWhatWasSought) {
    platform::testing::TemporaryDirectory root;
    writeResource(root.path(), "dictionary/One.txt", "1\tone\n");
    struct Case {
        const char* json;
        std::string sought;
    };
    const Case cases[] = {
        {R"({"type":"ocd2","file":"Missing.ocd2"})", "Missing.txt"},
        {R"({"type":"txt","file":"One.txt"})", "One.txt.txt"},
        {R"({"type":"group","dicts":[{"type":"ocd2","file":"One"},{"type":"group","dicts":[{"type":"txt","file":"Gone"}]}]})",
         "Gone.txt"},
    };
    for (const auto& c : cases) {
        try {
            loadDicts(root.path(), definition(c.json));
            ADD_FAILURE() << c.json << " loaded";
        } catch (const OpenCCError& error) {
            EXPECT_EQ(error.kind(), OpenCCError::Kind::dictionaryNotFound) << c.json;
            EXPECT_EQ(error.name(), c.sought) << c.json;
        }
    }
    try {
        loadConverter(root.path(), OpenCCMode::t2s);
        ADD_FAILURE() << "t2s loaded";
    } catch (const OpenCCError& error) {
        EXPECT_EQ(error.kind(), OpenCCError::Kind::configNotFound);
        EXPECT_EQ(error.name(), "t2s");
    }
}

TEST(ConverterLoadingTest, ABrokenFileMakesTheModeReturnItsInput) {
    struct Case {
        const char* label;
        std::string config;
        std::string dictionary;  // dictionary/D.txt
        std::string expected = "abc";
    };
    const std::string validDictionary = "a\tb\n";
    const Case cases[] = {
        {"a valid mode, for contrast", chainOf({"D"}), validDictionary, "bbc"},
        {"a missing dictionary later in the chain", chainOf({"D", "Missing"}), validDictionary},
        {"a missing dictionary inside a group",
         R"({"name":"n","conversion_chain":[{"dict":{"type":"group","dicts":[)"
         R"({"type":"ocd2","file":"D.ocd2"},{"type":"ocd2","file":"Missing.ocd2"}]}}]})",
         validDictionary},
        {"a configuration without a name", R"({"conversion_chain":[{"dict":{"type":"ocd2","file":"D"}}]})",
         validDictionary},
        {"a configuration without a chain", R"({"name":"n"})", validDictionary},
        {"a chain step without a dict", R"({"name":"n","conversion_chain":[{}]})", validDictionary},
        {"a definition without a type", R"({"name":"n","conversion_chain":[{"dict":{"file":"D"}}]})", validDictionary},
        {"a configuration that is not JSON", R"({"name":"n",)", validDictionary},
        {"a dictionary that is not UTF-8", chainOf({"D"}), "a\tb\n\xFF\xFE\tc\n"},
    };
    for (const auto& c : cases) {
        platform::testing::TemporaryDirectory root;
        writeResource(root.path(), "config/s2t.json", c.config);
        writeResource(root.path(), "dictionary/D.txt", c.dictionary);
        EXPECT_EQ(OpenCC(root.path()).convert("abc", OpenCCMode::s2t), c.expected) << c.label;
    }
}

}  // namespace
}  // namespace hanzary
