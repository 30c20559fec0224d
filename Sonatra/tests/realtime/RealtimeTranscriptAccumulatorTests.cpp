/*
 * Checks how pieces of a live transcript are folded into one readable text. The free functions
 * take the current text and an update and return the new text, holding no state.
 * LiveTranscriptionTextAccumulator does keep state, committed text apart from the tentative
 * hypothesis, so its steps build on each other. Texts are compared loosely, ignoring case,
 * character width and accents, while the result keeps the spelling of one of its inputs.
 */
#include <sonatra/realtime/LiveTranscriptionTextAccumulator.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

namespace Accumulator = RealtimeTranscriptAccumulator;

// `count` characters of an alphabet of distinct lower-case letters, from `from` on.
std::string letters(std::string_view alphabet, std::size_t from, std::size_t count) {
    // Cuts the alphabet by its UTF-8 lead bytes: one byte below 0x80, otherwise two. That fits the
    // three alphabets below; three-byte characters would be split.
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < alphabet.size();) {
        const std::size_t length = (static_cast<unsigned char>(alphabet[i]) < 0x80) ? 1 : 2;
        characters.emplace_back(alphabet.substr(i, length));
        i += length;
    }
    std::string text;
    // Wraps round at the end, so 100 letters of the 24-letter Greek alphabet are four rounds and
    // four more. The alphabet must not be empty, as its size is the divisor.
    for (std::size_t i = 0; i < count; ++i) text += characters.at((from + i) % characters.size());
    return text;
}

constexpr std::string_view latin = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view greek = "αβγδεζηθικλμνξοπρστυφχψω";
constexpr std::string_view cyrillic = "бвгдежзийклмнпрстуфхцчшщ";

TEST(RealtimeTranscriptAccumulatorTest, MergeFoldsUpdatesIntoTheText) {
    struct Case {
        std::string current, incoming, merged;
    };
    const Case cases[] = {
        {"你好", "世界", "你好世界"},
        {"hello", "world", "hello world"},
        {"hello", ", world", "hello, world"},
        {"你好", "world", "你好 world"},
        {"hello ", "world", "hello world"},
        {"hello wor", "hello world", "hello world"},
        {"hello world", "hello", "hello world"},
        {"Hello world", "hello world.", "hello world."},
        {"the quick brown", "brown fox", "the quick brown fox"},
        {"hello world", "world", "hello world"},
        {"I am", "am here", "I am here"},
        {"ab", "bc", "ab bc"},
        {"hello", "   \n ", "hello"},
        {"hello", "?!", "hello?!"},
        {"", "  first  ", "first"},
        {"Ｈｅｌｌｏ there", "hello there friend", "hello there friend"},
        {"café au", "cafe au lait", "cafe au lait"},
        {"cafe\u0301 noir", "caf\u00e9 noir", "cafe\u0301 noir"},
    };
    for (const auto& c : cases) EXPECT_EQ(Accumulator::merge(c.current, c.incoming), c.merged) << c.current << " + " << c.incoming;
}

TEST(RealtimeTranscriptAccumulatorTest, ARevisionOfTheWholeHypothesisReplacesIt) {
    // 30 comparison scalars each; neither begins the other, nor do they overlap at the ends.
    const std::string shared18 = letters(latin, 0, 18), shared16 = letters(latin, 0, 16);
    // The shared run is 18 of 30 characters, 60%, and that is enough to treat the later text as a
    // revision. With 16 of 30, about 53%, the two are joined as separate texts. The run starts at
    // different positions, 6 and 3, so it counts wherever it stands.
    const std::string earlier = letters(greek, 0, 6) + shared18 + letters(greek, 6, 6);
    const std::string later = letters(cyrillic, 0, 3) + shared18 + letters(cyrillic, 3, 9);
    EXPECT_EQ(Accumulator::merge(earlier, later), later);
    const std::string earlier16 = letters(greek, 0, 7) + shared16 + letters(greek, 7, 7);
    const std::string later16 = letters(cyrillic, 0, 4) + shared16 + letters(cyrillic, 4, 10);
    EXPECT_EQ(Accumulator::merge(earlier16, later16), earlier16 + " " + later16);
}

TEST(RealtimeTranscriptAccumulatorTest, AnOverlappingWindowReplacesOnlyWhenLongEnough) {
    const std::string current = letters(greek, 0, 100) + letters(cyrillic, 0, 100);  // 200 comparison scalars
    struct Case {
        std::string window;
        bool replaces;
    };
    // The windows share no letter with the current text, so length alone decides. The border lies
    // at 80 characters, 40% of the current 200: 80 replaces and 79 does not.
    const Case cases[] = {
        {std::string(50, 'x'), false},
        {std::string(100, 'y'), true},
        {std::string(80, 'z'), true},
        {std::string(79, 'z'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Accumulator::mergeOverlappingWindow(current, c.window), c.replaces ? c.window : current) << c.window.size();
    EXPECT_EQ(Accumulator::mergeOverlappingWindow("hello wor", "hello world"), "hello world");
}

TEST(RealtimeTranscriptAccumulatorTest, InterimUpdates) {
    struct Case {
        std::string committed, tentative, incoming, result;
    };
    // The result is the new tentative text. A blank update keeps the old one, and words the
    // committed text already begins with leave it empty. In the last row the result still contains
    // the committed words, so it can't simply be appended to them.
    const Case cases[] = {
        {"", "", "  hel ", "hel"},
        {"", "hel", "hello", "hello"},
        {"", "anything", "  ", "anything"},
        {"hello world", "", "hello", ""},
        {"hello world", "", "again", "again"},
        {"the quick brown", "fox", "the quick brown fox jumps", "the quick brown fox jumps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Accumulator::ingestInterim(c.committed, c.tentative, c.incoming), c.result) << c.committed << "|" << c.tentative << "|" << c.incoming;
}

TEST(LiveTranscriptionTextAccumulatorTest, CommitsFinalsAndKeepsTheHypothesisApart) {
    // One accumulator runs through all steps, so their order matters.
    LiveTranscriptionTextAccumulator live;
    struct Step {
        TranscriptionPartialResult update;
        std::string committed, tentative, display;
    };
    // A final update is merged into the committed text and empties the hypothesis; a blank one
    // changes nothing. With the third field true the update stands for the whole transcript, so
    // earlier committed text goes, even when the update is not final.
    const Step steps[] = {
        {{"hello", false}, "", "hello", "hello"},
        {{"hello wor", false}, "", "hello wor", "hello wor"},
        {{"hello world", true}, "hello world", "", "hello world"},
        {{"  ", false}, "hello world", "", "hello world"},
        {{"how are", false}, "hello world", "how are", "hello world how are"},
        {{"how are you", true}, "hello world how are you", "", "hello world how are you"},
        {{"something else", false, true}, "", "something else", "something else"},
        {{" Final text. ", true, true}, "Final text.", "", "Final text."},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(live.ingest(step.update), step.display) << step.update.text;
        EXPECT_EQ(live.committedText, step.committed) << step.update.text;
        EXPECT_EQ(live.tentativeText, step.tentative) << step.update.text;
    }
    live.reset();
    EXPECT_EQ(live, LiveTranscriptionTextAccumulator{});
}

}  // namespace
}  // namespace sonatra
