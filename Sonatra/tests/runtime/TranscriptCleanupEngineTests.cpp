/*
 * Exercises the transcript clean-up on whole texts: fillers, stutters and whitespace, dictionary
 * terms, autocorrection, number normalisation and Chinese conversion. The fixture owns an
 * in-memory settings store, and its helper builds a new engine over that store for each call, so a
 * test stores settings first and cleans afterwards. Fillers, stutters and dictionary terms are
 * instead steered by the configuration passed with the call. A scripted clock makes reported
 * durations exact, and one test cleans while another thread is still preparing the shared patterns
 * and tables.
 */
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <hanzary/OpenCC.h>
#include <normalith/Normalith.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <thread>
#include <vector>
#include <platform/testing/InMemoryDefaults.h>

using namespace sonatra;
namespace SonatraSettingsPersistence = mirelunestorage::SonatraSettingsPersistence;

namespace {

// A scheduler whose monotonic clock gives the listed readings one after the other.
class ScriptedClockScheduler final : public platform::Scheduler {
public:
    explicit ScriptedClockScheduler(std::vector<double> readings) : readings_(std::move(readings)) {}
    base::Date now() const override { return base::Date{0}; }
    // Reading past the end of the list throws std::out_of_range, so an unplanned clock read shows
    // up as a failure. The counter moves before the lookup, so even such a read is counted, and
    // zero reads proves the clock was left alone.
    platform::Duration uptime() const override { return platform::Duration(readings_.at(next_++)); }
    // Scheduled work is dropped and never runs; the code under test may use this scheduler for its
    // clock only.
    platform::TimerHandle after(platform::Duration, platform::Work, platform::QueueHandle) override { return {}; }
    std::size_t reads() const { return next_; }

private:
    std::vector<double> readings_;
    // Mutable because reading the clock is const in the interface but has to advance the script.
    mutable std::size_t next_ = 0;
};

class TranscriptCleanupEngineTest : public ::testing::Test {
protected:
    // The built-in settings switch autocorrection and normalisation on, so a fixture that skipped
    // this would mix them into the tests of the other steps. The store itself already exists here,
    // as its member initializer runs before the constructor body.
    TranscriptCleanupEngineTest() { store({}); }

    // Stores the four cleanup settings over the built-in ones; by default all off.
    void store(std::function<void(keelbase::SonatraSettings&)> change) {
        // Loading first keeps the settings that are not reset here, including an autocorrection
        // rule map from an earlier call. The three switches go back to off before the change runs,
        // so a change turns on just what it names.
        auto settings = SonatraSettingsPersistence::load(*defaults);
        settings.autocorrectEnabled = false;
        settings.itnEnabled = false;
        settings.openccMode = "none";
        if (change) change(settings);
        SonatraSettingsPersistence::save(settings, *defaults);
    }

    std::string clean(const std::string& text, TranscriptCleanupConfiguration configuration,
                      std::optional<std::string> language = std::nullopt) {
        // A new engine per call means that no engine object carries state from one text to the
        // next.
        return TranscriptCleanupEngine(*defaults).clean(text, configuration, language);
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
};

using TranscriptCleanupEngineConcurrencyTest = TranscriptCleanupEngineTest;

// Both text switches are off, so a changed text can be put down to the dictionary.
TranscriptCleanupConfiguration terms(std::vector<std::string> list, double threshold) {
    return {std::move(list), std::nullopt, threshold, false, false};
}

// The dictionary is empty here, so the threshold has nothing to act on; the last two members turn
// on filler removal and stutter collapsing.
const TranscriptCleanupConfiguration bothSwitches{{}, std::nullopt, 0.84, true, true};

}  // namespace

TEST_F(TranscriptCleanupEngineTest, StuttersFillersAndWhitespace) {
    struct Case {
        std::string text;
        std::string cleaned;
    } cases[] = {
        {"", ""},
        {"Um, so uh... I I think I like it.", "so I think I like it."},
        {"well, like, it works", "well, it works"},
        {"so, like it works", "so, it works"},
        {"I like it", "I like it"},
        {"the theme", "the theme"},
        {"The the", "The"},
        {"no-no", "no"},
        {"I I I think", "I think"},
        {"abcdefghijklmnopqrstuvwxy abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy abcdefghijklmnopqrstuvwxy"},
        {"abcdefghijklmnopqrstuvwx abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
        {"a  um b", "a b"},
        {"  line\n\tbreaks  ", "line breaks"},
        {"zero\u200Bwidth\uFEFF", "zerowidth"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean(c.text, bothSwitches), c.cleaned) << c.text;
}

// Lower thresholds let a term swallow more neighbours. For "push it to git hub", 0.9 joins just
// "git hub", 0.5 also takes "to", and 0.3 turns four words into two terms. Letters inside a longer
// Latin word do not count, so "ago" and "capital" stay, yet "api" between Chinese characters is
// found. At 1.0 "a.p.i" still matches because its dots are ignored, while "apis" does not.
TEST_F(TranscriptCleanupEngineTest, DictionaryTermsOverThresholds) {
    // A NaN threshold has to act like zero or a negative one, where even a lone dash becomes the
    // term.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string term;
        std::string text;
        double threshold;
        std::string cleaned;
    } cases[] = {
        {"GitHub", "push it to git hub", 0.9, "push it to GitHub"},
        {"GitHub", "push it to git hub", 0.5, "push it GitHub"},
        {"GitHub", "push it to git hub", 0.3, "push GitHub GitHub"},
        {"GitHub", "push it to github,", 0.9, "push it to GitHub"},  // the group takes its punctuation with it
        {"API", "call the a p i now", 0.9, "call the API now"},
        {"API", "call the a p i now", 0.5, "call API now"},
        {"API", "a capital idea", 0.9, "a capital idea"},
        {"API", "a capital idea", 0.5, "a capital idea"},
        {"Go", "ago", 0.9, "ago"},
        {"Go", "let's go", 0.9, "let's Go"},
        {"API", "中文api接口", 0.9, "中文API接口"},
        {"API", "-", 0.3, "-"},
        {"API", "-", 0, "API"},
        {"API", "-", -1, "API"},
        {"API", "-", nan, "API"},
        {"API", "the apis", 1.0, "the apis"},
        {"API", "the a.p.i", 1.0, "the API"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clean(c.text, terms({c.term}, c.threshold)), c.cleaned) << c.term << " / " << c.text << " / " << c.threshold;
}

// When two listed terms differ only in case the first one wins, which is why "GitHub" comes out as
// "github". The context adds the quoted phrase and the words in capitals as further terms, and the
// threshold of 1.0 keeps near matches out of the result.
TEST_F(TranscriptCleanupEngineTest, TermsFromTheListAndTheContext) {
    TranscriptCleanupConfiguration configuration{{"github", "GitHub"}, R"(we use "Foo Bar" with XYZ and API, on iPhone)", 1.0, false,
                                                 false};
    EXPECT_EQ(clean("push foo bar to GitHub via xyz api", configuration), "push Foo Bar to github via XYZ API");
    // A context of blanks adds no terms, so the word that was corrected above now stays as spoken.
    configuration.dictionaryContext = "   ";
    EXPECT_EQ(clean("xyz", configuration), "xyz");
}

TEST_F(TranscriptCleanupEngineTest, StoredSettingsDecideAutocorrectionNormalisationAndConversion) {
    const std::string spoken = "I have twenty three apples";
    EXPECT_EQ(clean(spoken, {}), spoken);

    store([](auto& s) { s.itnEnabled = true; });
    // With no language given, normalisation is asked for "auto"; a given language is passed on as
    // it is.
    EXPECT_EQ(clean(spoken, {}), normalith::Normalith::normalize(spoken, "auto"));
    EXPECT_EQ(clean(spoken, {}, "en"), normalith::Normalith::normalize(spoken, "en"));

    // A mode that names no conversion leaves the text alone instead of failing.
    for (auto mode : {"none", "", "klingon"}) {
        store([&](auto& s) { s.openccMode = mode; });
        EXPECT_EQ(clean("简体中文", {}), "简体中文") << mode;
    }

    store([](auto& s) {
        s.autocorrectEnabled = true;
        s.autocorrectRules = {{"space-word", true}};
    });
    EXPECT_EQ(clean("用GitHub推送", {}), "用 GitHub 推送");

    // Nothing stored: the built-in settings, which switch autocorrection and normalisation on;
    // an absent rule map loads empty, and a rule the map leaves out is on.
    auto empty = platform::testing::inMemoryDefaults();
    const auto builtIn = SonatraSettingsPersistence::load(*empty);
    EXPECT_TRUE(builtIn.autocorrectEnabled && builtIn.itnEnabled);
    EXPECT_TRUE(builtIn.autocorrectRules.empty());
    // The expected value also fixes the order: autocorrection inserts the spaces first, and
    // normalisation works on its result.
    EXPECT_EQ(TranscriptCleanupEngine(*empty).clean("用GitHub推送", {}), normalith::Normalith::normalize("用 GitHub 推送", "auto"));
}

// What the rules popover shows checked is what the cleanup runs: the popover reads a rule the
// map leaves out as on.
TEST_F(TranscriptCleanupEngineTest, RulesTheMapLeavesOutRunAndAnExplicitFalseStaysOff) {
    const char* ruleIDs[] = {"space-word", "space-punctuation", "space-bracket", "space-dash", "space-backticks",
                             "space-dollar", "fullwidth", "halfwidth-word", "halfwidth-punctuation", "spellcheck"};
    std::map<std::string, bool> allOn;
    for (const char* id : ruleIDs) allOn[id] = true;
    const std::string others = "ＡＢＣ１２３ hello，world！ok 你好,世界. 在GitHub上 涨了50%的 见(附录)了 运行`make`命令 公式$x+y$成立";
    // Kept apart from the other samples, which contain no dash. Switching the dash rule off must
    // change this text's result and leave theirs alone.
    const std::string dashed = "北京-上海";

    auto cleanWith = [&](const std::map<std::string, bool>& rules, const std::string& text) {
        store([&](auto& s) {
            s.autocorrectEnabled = true;
            s.autocorrectRules = rules;
        });
        return clean(text, {});
    };
    const auto everyRule = cleanWith(allOn, others);
    // Without this check the comparisons below would also pass if no rule did anything.
    EXPECT_NE(everyRule, others);
    EXPECT_EQ(cleanWith({}, others), everyRule) << "an empty map runs every rule";
    EXPECT_EQ(cleanWith({}, dashed), "北京 - 上海");
    // A name that is no rule is ignored, and the real rules it does not mention stay on.
    EXPECT_EQ(cleanWith({{"unknown-rule", false}}, others), everyRule);

    EXPECT_EQ(cleanWith({{"space-dash", false}}, dashed), dashed) << "an explicit false stays off";
    EXPECT_EQ(cleanWith({{"space-dash", false}}, others), everyRule) << "and only that rule";
}

TEST_F(TranscriptCleanupEngineTest, AutocorrectTimeIsReportedOnceInWholeMilliseconds) {
    store([](auto& s) { s.autocorrectEnabled = true; });
    // The readings lie 12.5999 ms apart and 12 is expected, so the time is cut down to whole
    // milliseconds, not rounded.
    ScriptedClockScheduler clock({1.0, 1.0125999});
    std::vector<std::int64_t> reported;
    EXPECT_EQ(TranscriptCleanupEngine(*defaults, clock).clean("", {}, std::nullopt, [&](std::int64_t ms) { reported.push_back(ms); }),
              "");
    // Comparing the whole list checks the value and also that the callback came exactly once.
    EXPECT_EQ(reported, std::vector<std::int64_t>{12});

    store({});
    // With autocorrection off the clock must not be consulted. The list of readings is empty, so a
    // read would throw, and the report count stays at the one from the first half.
    ScriptedClockScheduler unread({});
    TranscriptCleanupEngine(*defaults, unread).clean("x", {}, std::nullopt, [&](std::int64_t ms) { reported.push_back(ms); });
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(unread.reads(), 0u);
}

// This callback receives a duration in fractional seconds, unlike the whole milliseconds reported
// for autocorrection. The readings 3.0 and 3.25 and their difference are exact in binary, so
// comparing for equality is sound.
TEST_F(TranscriptCleanupEngineTest, NormalisationTimeIsReportedOnceWhenItRuns) {
    const auto cleanTimed = [&](ScriptedClockScheduler& clock, std::vector<platform::Duration>& reported) {
        return TranscriptCleanupEngine(*defaults, clock).clean("twenty five dollars", {}, "en", {},
                                                               [&](platform::Duration taken) { reported.push_back(taken); });
    };
    store([](auto& s) { s.itnEnabled = true; });
    ScriptedClockScheduler clock({3.0, 3.25});
    std::vector<platform::Duration> reported;
    EXPECT_EQ(cleanTimed(clock, reported), "$25");
    EXPECT_EQ(reported, std::vector<platform::Duration>{platform::Duration(0.25)});

    store({});
    ScriptedClockScheduler unread({});
    EXPECT_EQ(cleanTimed(unread, reported), "twenty five dollars");
    EXPECT_EQ(reported.size(), 1u) << "normalisation off: nothing to report";
    EXPECT_EQ(unread.reads(), 0u);
}

TEST_F(TranscriptCleanupEngineTest, StoredModeConvertsWithTheRealConversionData) {
    // The stored mode and the direct call must agree, which ties the setting's text to the
    // converter's own mode names.
    store([](auto& s) { s.openccMode = "s2t"; });
    EXPECT_EQ(clean("简体中文", {}), "簡體中文");
    EXPECT_EQ(TranscriptCleanupEngine::convertChinese("简体中文", "s2t"), "簡體中文");
}

// The program prepares the clean-up beside the main thread while a capture runs, so a request
// that ends early cleans while the patterns and tables are still being built.
TEST_F(TranscriptCleanupEngineConcurrencyTest, CleaningWhilePreparingGivesTheTextsOfAPreparedEngine) {
    // The steps are switched on together so that cleaning touches as much of the data under
    // preparation as it can. Storing happens before the threads start, so both of them just read
    // the settings.
    store([](auto& s) {
        s.autocorrectEnabled = true;
        s.itnEnabled = true;
        s.openccMode = "s2t";
    });
    const std::vector<std::pair<std::string, std::optional<std::string>>> spoken{
        {"um I I have twenty three apples", std::nullopt}, {"用GitHub推送简体中文", "zh"}, {"il y a vingt trois pommes", "fr"},
        {"二十三个苹果", std::nullopt},          {"he was not an ill disposed young man", "en"}};
    const TranscriptCleanupConfiguration configuration{{"GitHub"}, std::nullopt, 0.8, true, true};
    // Sized before the threads start: the cleaning thread assigns to existing elements and never
    // makes the vector grow.
    std::vector<std::string> during(spoken.size());
    std::thread preparing([&] { TranscriptCleanupEngine::prepare(SonatraSettingsPersistence::load(*defaults)); });
    std::thread cleaning([&] {
        for (std::size_t i = 0; i < spoken.size(); ++i) during[i] = clean(spoken[i].first, configuration, spoken[i].second);
    });
    // Both joins have to come before the comparison. They make the results visible to this thread,
    // and they guarantee that the second round of cleaning, used as the reference, runs on
    // finished tables.
    preparing.join();
    cleaning.join();
    for (std::size_t i = 0; i < spoken.size(); ++i)
        EXPECT_EQ(during[i], clean(spoken[i].first, configuration, spoken[i].second)) << spoken[i].first;
}

TEST(TranscriptCleanupHelpersTest, ChineseConversionAndLanguageCodes) {
    EXPECT_EQ(TranscriptCleanupEngine::convertChinese("简体中文", "none"), "简体中文");
    EXPECT_EQ(TranscriptCleanupEngine::convertChinese("简体中文", "bogus"), "简体中文");

    // With the flag set "zh-Hans" is cut to "zh"; with it clear "zh-Hant" keeps its script. A code
    // without a suffix passes through.
    EXPECT_EQ(TranscriptCleanupEngine::normalizeLanguageCode("zh-Hans", true), "zh");
    EXPECT_EQ(TranscriptCleanupEngine::normalizeLanguageCode("zh-Hant", false), "zh-Hant");
    EXPECT_EQ(TranscriptCleanupEngine::normalizeLanguageCode("", false), "auto");
    EXPECT_EQ(TranscriptCleanupEngine::normalizeLanguageCode("en", true), "en");
}

TEST(TranscriptCleanupConfigurationTest, CodingLeavesOutAnAbsentContextAndRequiresTheRest) {
    const TranscriptCleanupConfiguration configuration{{"API"}, std::nullopt, 0.84, true, false};
    // The comparison is on the written text, so it fixes the key names and their order as well as
    // the missing context key.
    EXPECT_EQ(base::writeJson(base::encode(configuration)),
              R"({"dictionaryTerms":["API"],"wordCorrectionThreshold":0.84,"removesFillers":true,"collapsesStutters":false})");
    EXPECT_EQ(base::decode<TranscriptCleanupConfiguration>(base::encode(configuration)), configuration);
    // The terms alone are not enough: the threshold and the two switches have no fallback when
    // decoding.
    EXPECT_THROW(base::decode<TranscriptCleanupConfiguration>(base::parseJson(R"({"dictionaryTerms":[]})")), base::DecodingError);
}
