/*
 * Checks the small helpers realtime sessions build on: linear resampling of 16-bit mono frames,
 * tolerant reading of JSON values, and normalizing a route's language code. The helpers are called
 * directly with no event loop or connection, so the tests share no state and can run in any order.
 * Most tests walk a table of inputs and expected results, and the trace names the row that failed.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeLanguageSupport.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using testing::frameOf;
using testing::samplesOf;

// Up to 3277 samples fit, since index 3276 gives 32760. The largest ramp used here has 960 samples
// and ends at 9590.
std::vector<std::int16_t> ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i * 10);
    return samples;
}

TEST(PCM16ResamplerTest, ResamplesEachMonoFrameLinearly) {
    struct Case {
        const char* name;
        PCMFrame frame;
        double target;
        std::vector<std::int16_t> samples;  // empty: only the count is checked
        std::int64_t count;
    };
    // The count is input samples times target over source rate: 2 * 24000 / 16000 = 3, and one
    // sample gives 1.5, expected as 2. Output i is read at i * source / target, so "up by half"
    // reads at 0, 0.67 and 1.33. The second falls between 0 and 300 and gives 200; the third lies
    // past the last sample and repeats it. The midpoint of the extremes is -0.5, expected as -1.
    const Case cases[] = {
        {"up by half", frameOf({0, 300}), 24000, {0, 200, 300}, 3},
        {"one sample", frameOf({-7}), 24000, {-7, -7}, 2},
        {"down to a third", frameOf({1, 2, 3, 4, 5, 6}, 48000), 16000, {1, 4}, 2},
        {"20 ms at 16 kHz", frameOf(ramp(320)), 24000, {}, 480},
        {"20 ms at 48 kHz", frameOf(ramp(960), 48000), 16000, {}, 320},
        {"extremes stay in range", frameOf({-32768, 32767}), 32000, {-32768, -1, 32767, 32767}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = PCM16Resampler::resample(c.frame, c.target);
        EXPECT_EQ(out.sampleRate, c.target);
        EXPECT_EQ(out.channelCount, 1);
        EXPECT_EQ(out.sampleCount, c.count);
        EXPECT_EQ(out.pcm16LittleEndian.size(), static_cast<std::size_t>(c.count) * 2);
        if (!c.samples.empty()) {
            EXPECT_EQ(samplesOf(out.pcm16LittleEndian), c.samples);
        }
    }
}

TEST(PCM16ResamplerTest, LeavesWhatItCannotResampleAlone) {
    // Stereo comes back at its old rate, so a caller has to look at the result's rate and not
    // assume the target.
    const PCMFrame stereo = frameOf({1, 2, 3, 4}, 48000, 2);
    EXPECT_EQ(PCM16Resampler::resample(stereo, 16000), stereo);
    const PCMFrame same = frameOf({1, 2, 3});
    EXPECT_EQ(PCM16Resampler::resample(same, 16000), same);
    // An empty frame has nothing to interpolate but still takes on the target rate.
    EXPECT_EQ(PCM16Resampler::resample(PCMFrame{{}, 16000, 1, 0}, 24000), (PCMFrame{{}, 24000, 1, 0}));

    PCMFrame odd = frameOf({5});
    odd.pcm16LittleEndian.push_back(0x7f);  // half a sample
    EXPECT_EQ(samplesOf(PCM16Resampler::resample(odd, 32000).pcm16LittleEndian), (std::vector<std::int16_t>{5, 5}));
}

TEST(RealtimeJSONTest, ReadsTextsLeniently) {
    // Blank strings count as absent, so the search goes on to the next key, a nested object or the
    // next array element. Numbers are not turned into text.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"(" hi ")", "hi"},
        {R"("  \n ")", std::nullopt},
        {R"({"text":" ","transcript":"word"})", "word"},
        {R"({"detail":{"message":"deep"}})", "deep"},
        {R"({"other":"x"})", std::nullopt},
        {R"([3,"later"])", "later"},
        {"12", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [document, expected] : cases) {
        SCOPED_TRACE(document);
        const base::Json value = base::parseJson(document);
        EXPECT_EQ(RealtimeJSON::string(&value), expected);
    }
    EXPECT_EQ(RealtimeJSON::string(nullptr), std::nullopt);
}

TEST(RealtimeJSONTest, ReadsFlagsLeniently) {
    // Numbers are true unless zero; words are trimmed and compared without case. An unknown word
    // gives no value instead of false, so the caller can tell it from a real "no".
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true},     {"false", false},       {"2", true},           {"0", false},  {"0.5", true},
        {R"(" YES ")", true}, {R"("Final")", true}, {R"("no")", false},    {R"("0")", false},
        {R"("maybe")", std::nullopt},               {"[true]", std::nullopt}, {"null", std::nullopt},
    };
    for (const auto& [document, expected] : cases) {
        SCOPED_TRACE(document);
        const base::Json value = base::parseJson(document);
        EXPECT_EQ(RealtimeJSON::boolean(&value), expected);
    }
}

TEST(RealtimeJSONTest, FindsMembersAndObjects) {
    const base::Json value = base::parseJson(R"({"a":{"b":[1]},"c":2})");
    EXPECT_EQ(*RealtimeJSON::member(value, {"a", "b"}), base::parseJson("[1]"));
    // A path that runs into a number ends in null, not in an exception.
    EXPECT_EQ(RealtimeJSON::member(value, {"c", "d"}), nullptr);
    EXPECT_EQ(RealtimeJSON::member(value, {"x"}), nullptr);
    EXPECT_TRUE(RealtimeJSON::object(R"({"type":"x"})"));
    EXPECT_FALSE(RealtimeJSON::object("[1]"));
    EXPECT_FALSE(RealtimeJSON::object("not json"));
}

TEST(RealtimeLanguageSupportTest, NormalizesTheRouteLanguage) {
    // Blanks are trimmed first, but the comparison is case-sensitive: "zh-Hans" becomes "zh" while
    // "zh-hans" and "AUTO" pass through.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt}, {" auto ", std::nullopt}, {" ", std::nullopt}, {"zh-Hant", "zh"},
        {"zh-Hans", "zh"},            {"zh-hans", "zh-hans"},   {" en ", "en"},     {"AUTO", "AUTO"},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code.value_or("(none)"));
        EXPECT_EQ(RealtimeLanguageSupport::normalized(code), expected);
    }
}

}  // namespace
}  // namespace sonatra
