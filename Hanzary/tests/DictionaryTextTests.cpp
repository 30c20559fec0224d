#include "DictionaryText.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace hanzary {
namespace {

using Entries = std::map<std::string, std::string>;

Entries entriesOf(const Dictionary& dictionary) { return Entries(dictionary.begin(), dictionary.end()); }

TEST(DictionaryTextTest, LinesOfTheTextFormat) {
    struct Case {
        const char* fixture;
        Entries expected;
    };
    const Case cases[] = {
        {"value-list.txt", {{"A", "B"}}},  // only the first candidate is kept
        {"later-key-wins.txt", {{"A", "C"}}},
        {"no-tab.txt", {}},
        {"empty-line.txt", {{"A", "B"}, {"C", "D"}}},
        {"white-space-line.txt", {}},
        {"key-and-tab.txt", {}},  // trimming takes the tab, so the line has one field
        {"value-starts-with-space.txt", {}},
        {"outer-spaces.txt", {{"A", "B"}}},
        {"third-field.txt", {{"A", "B"}}},
        {"crlf.txt", {{"A", "B"}, {"C", "D"}}},
        {"cr.txt", {{"A", "B"}, {"C", "D"}}},
        {"other-line-terminators.txt", {{"A", "B"}, {"C", "D"}, {"E", "F"}, {"G", "H"}, {"I", "J"}, {"K", "L"}}},
        // The format has no comments: such a line is an entry like any other.
        {"comment-with-tab.txt", {{"#A", "B"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entriesOf(parseDictionary(platform::testing::fixture(std::string("lines/") + c.fixture))), c.expected)
            << c.fixture;
}

TEST(DictionaryTextTest, KeysAreStoredComposed) {
    // "e" and a combining acute accent, then the composed "é" as the value.
    const Dictionary dictionary = parseDictionary("e\xCC\x81\tv\n");
    EXPECT_EQ(entriesOf(dictionary), (Entries{{"\xC3\xA9", "v"}}));
}

}  // namespace
}  // namespace hanzary
