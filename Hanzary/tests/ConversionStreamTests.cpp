#include "ConversionStream.h"
#include "ConverterLoading.h"
#include "DictionaryText.h"
#include "ResourceFile.h"

#include <base/Resources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {
namespace {

std::string convertWhole(const Converter& converter, std::string text) {
    for (const auto& step : converter.steps()) text = step.convert(text);
    return text;
}

// The text written `pieceBytes` at a time through a stream of chunks of `chunkBytes`.
std::string convertStreamed(const Converter& converter, std::string_view text, std::size_t chunkBytes, std::size_t pieceBytes) {
    std::string output;
    ConversionStream stream(converter, [&](std::string_view converted) { output += converted; }, chunkBytes);
    for (std::size_t offset = 0; offset < text.size(); offset += pieceBytes) stream.write(text.substr(offset, pieceBytes));
    stream.finish();
    return output;
}

Converter chainOfSteps(const std::vector<std::vector<Dictionary>>& steps) {
    std::vector<ConverterStep> made;
    for (const auto& dicts : steps) made.emplace_back(dicts);
    return Converter(std::move(made));
}

const std::string acuteE = "e\xCC\x81";       // "e" and a combining acute accent
const std::string precomposedE = "\xC3\xA9";  // its NFC form
const std::string flagCN = "\U0001F1E8\U0001F1F3";
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
const std::string manyAcutes = [] {
    std::string marks;
    for (int i = 0; i < 20; ++i) marks += "\xCC\x81";
    return marks;
}();

TEST(ConversionStreamTest, EveryChunkEndGivesTheWholeTextsOutput) {
    struct Case {
        const char* label;
        std::vector<std::vector<Dictionary>> steps;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"phrases of multi-byte characters", {{{{"头发", "頭髮"}, {"发", "發"}}}}, "头发发头发", "頭髮發頭髮"},
        {"a longer key than the one the chunk ends in", {{{{"abcd", "W"}, {"ab", "x"}}}}, "abcabcdab", "xcWx"},
        {"the beginning of a long key that is no key", {{{{"abcdef", "L"}, {"a", "y"}}}}, "abcdeabcdef", "ybcdeL"},
        {"a later dictionary's longer key", {{{{"x", "y"}}, {{"abcd", "Z"}}}}, "xabcdabc", "yZabc"},
        {"the second step matches across the first one's replacements", {{{{"a", "bc"}}}, {{{"cb", "X"}}}}, "aaa", "bXXc"},
        {"CR LF is one character", {{{{"\r\n", "N"}, {"\r", "R"}}}}, "a\r\nb\r\r\n", "aNbRN"},
        {"combining marks stay with their base, composed or not", {{{{precomposedE, "E"}, {"b", "Y"}}}},
         acuteE + " ab " + precomposedE + " " + acuteE + "\xCC\x81", "E aY E " + acuteE + "\xCC\x81"},
        {"Hangul jamo make one syllable", {{{{"\uAC00", "K"}}}}, "\u1100\u1161\u1100\u1161a", "KKa"},
        {"regional indicators pair from the first", {{{{flagCN, "CN"}}}}, flagCN + flagCN + "a" + flagCN, "CNCNaCN"},
        {"an emoji sequence joined by ZWJ", {{{{family, "F"}, {"\U0001F468", "M"}}}}, "a" + family + "b\U0001F468", "aFbM"},
        {"ill-formed bytes", {{{{"b", "x"}, {"\xE4\xB8\xAD", "Z"}}}}, "\xE4\xB8" "b\xFF\xFE" "b\xE4\xB8\xAD\xAD", "\xE4\xB8x\xFF\xFExZ\xAD"},
        {"nowhere to cut", {{{{"a", "x"}}}}, "a" + manyAcutes, "a" + manyAcutes},
        {"a step without dictionaries", {{}}, "头发", "头发"},
        {"no steps", {}, "头发", "头发"},
    };
    for (const auto& c : cases) {
        const Converter converter = chainOfSteps(c.steps);
        ASSERT_EQ(convertWhole(converter, c.input), c.expected) << c.label;
        for (std::size_t chunkBytes = 1; chunkBytes <= c.input.size() + 1; ++chunkBytes)
            for (const std::size_t pieceBytes : {std::size_t{1}, c.input.size()})
                EXPECT_EQ(convertStreamed(converter, c.input, chunkBytes, pieceBytes), c.expected)
                    << c.label << ", chunks of " << chunkBytes << ", written " << pieceBytes << " at a time";
    }
}

// What a stream holds stays about a chunk a step: the output of a long text comes before its end.
TEST(ConversionStreamTest, OutputComesAsTheTextGoesOn) {
    const Converter converter = chainOfSteps({{{{"头发", "頭髮"}, {"发", "發"}}}, {{{"頭髮發", "!"}}}});
    std::string text;
    for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? "发" : "头发";
    constexpr std::size_t chunkBytes = 256;
    std::string output;
    ConversionStream stream(converter, [&](std::string_view converted) { output += converted; }, chunkBytes);
    stream.write(text);
    const std::string expected = convertWhole(converter, text);
    EXPECT_GE(output.size() + 4 * chunkBytes, expected.size());
    stream.finish();
    EXPECT_EQ(output, expected);
}

std::filesystem::path packageDataRoot() {
    const auto root = base::Resources::directory("Hanzary");
    if (!root) throw std::runtime_error("Hanzary's resources are not built");
    return *root;
}

// Every phrase key of s2t in a row, so that phrases of every length meet chunk ends.
TEST(ConversionStreamIntegrationTest, PackagePhrasesGiveTheWholeTextsOutput) {
    const auto converter = loadConverter(packageDataRoot(), OpenCCMode::s2t);
    std::string text;
    std::size_t keys = 0;
    forEachDictionaryLine(readUtf8File(packageDataRoot() / "dictionary/STPhrases.txt"), [&](std::string_view key, std::string_view) {
        text += key;
        text += ++keys % 50 == 0 ? "\n" : "";
    });
    const std::string whole = convertWhole(*converter, text);
    ASSERT_NE(whole, text);
    for (const std::size_t chunkBytes : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{4096}, ConversionStream::defaultChunkBytes})
        EXPECT_EQ(convertStreamed(*converter, text, chunkBytes, ConversionStream::defaultChunkBytes), whole) << "chunks of " << chunkBytes;
}

}  // namespace
}  // namespace hanzary
