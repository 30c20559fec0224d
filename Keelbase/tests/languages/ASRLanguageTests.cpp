/*
 * Covers the user's ordered list of recognition languages and the rules that say what kind of
 * language input a provider accepts. The selection tests pass raw codes in through the
 * constructor, JSON or an edit and compare the resulting list, where an empty list stands for
 * automatic detection. The capability tests take rows from the provider catalogue and ask the
 * resolver about batch and realtime separately, since the two can differ for one model. Most tests
 * are tables, so a new rule usually means a new row.
 */
#include "catalogue/CatalogRows.h"

#include <keelbase/languages/ASRLanguageCapabilityResolver.h>
#include <keelbase/languages/ASRLanguageSelection.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using namespace keelbase;
using Codes = std::vector<std::string>;
using Capability = ASRLanguageInputCapability;
using Automatic = ASRAutomaticLanguageMode;
using Transport = ASRTranscriptionTransport;

// Codes are trimmed, underscores become hyphens, blanks and "auto" in any case are dropped, and
// repeats are removed without regard to case. The first spelling wins: "De", "de", "DE" leaves
// "De". Hyphens are put in before the comparison, otherwise "zh_Hant" and "zh-hant" would both
// stay. An "auto" next to a real code is merely dropped and doesn't make the selection automatic.
TEST(ASRLanguageSelectionTest, Normalisation) {
    struct Case {
        Codes input;
        Codes expected;
    };
    const Case cases[] = {
        {{"auto"}, {}},
        {{" en\n", "EN", "zh_Hans", ""}, {"en", "zh-Hans"}},
        {{"Auto", "fr"}, {"fr"}},
        {{"  ", "AUTO ", "De", "de", "DE"}, {"De"}},
        {{"zh_Hant", "zh-hant"}, {"zh-Hant"}},
    };
    for (const auto& c : cases) {
        ASRLanguageSelection selection(c.input);
        EXPECT_EQ(selection.orderedLanguageCodes(), c.expected);
    }
    // The order carries meaning: the first code is the primary language and the rest are
    // secondary. An automatic selection has neither.
    const ASRLanguageSelection several({"en", "fr", "de"});
    EXPECT_EQ(several.primaryLanguageCode(), "en");
    EXPECT_EQ(several.secondaryLanguageCodes(), (Codes{"fr", "de"}));
    EXPECT_EQ(ASRLanguageSelection::automatic().primaryLanguageCode(), std::nullopt);
    EXPECT_TRUE(ASRLanguageSelection::automatic().secondaryLanguageCodes().empty());
    EXPECT_TRUE(ASRLanguageSelection::automatic().isAutomatic());
    // Normalisation treats the two codes as one, but a stored code keeps its letters.
    EXPECT_NE(ASRLanguageSelection({"en"}), ASRLanguageSelection({"EN"}));
}

TEST(ASRLanguageSelectionTest, JsonForm) {
    struct Case {
        const char* json;
        Codes expected;
    };
    // Decoding normalises like the constructor, so stored data with untidy codes is cleaned on
    // reading. A missing key and a null both mean automatic.
    const Case cases[] = {
        {"{}", {}},
        {R"({"orderedLanguageCodes": null})", {}},
        {R"({"orderedLanguageCodes": ["auto", " en ", "EN", "zh_Hans"]})", {"en", "zh-Hans"}},
    };
    for (const auto& c : cases) EXPECT_EQ(base::decode<ASRLanguageSelection>(base::parseJson(c.json)).orderedLanguageCodes(), c.expected) << c.json;
    // A wrong JSON type is an error and is not read as automatic, be it at the root, in the list
    // or in one element.
    for (const char* bad : {R"([])", R"({"orderedLanguageCodes": "en"})", R"({"orderedLanguageCodes": [1]})"})
        EXPECT_THROW(base::decode<ASRLanguageSelection>(base::parseJson(bad)), base::DecodingError) << bad;
    // Automatic is written as an explicit empty list, although reading would accept a missing key
    // as well.
    EXPECT_EQ(base::writeJson(ASRLanguageSelection::automatic()), R"({"orderedLanguageCodes":[]})");
    EXPECT_EQ(base::decode<Transport>(base::Json("realtime")), Transport::realtime);
    EXPECT_THROW(base::decode<Transport>(base::Json("Batch")), base::DecodingError);
}

TEST(ASRLanguageSelectionTest, Editing) {
    struct Case {
        const char* name;
        Codes start;
        std::function<void(ASRLanguageSelection&)> edit;
        Codes expected;
    };
    // Selecting "auto" clears the list, selecting a code already there changes nothing, and a new
    // code is normalised and appended. Removing ignores case but does not trim, so " en" removes
    // nothing. makePrimary() brings a code to the front and keeps the others in order. A move
    // stops at either end: "de" at index 2 moved by -5 lands at 0. With the extreme offsets,
    // adding the index before limiting the offset would overflow, which is what those two rows
    // guard. Codes that are absent leave the list alone.
    const Case cases[] = {
        {"select empty", {"en"}, [](auto& s) { s.select(""); }, {}},
        {"select auto", {"en", "fr"}, [](auto& s) { s.select("  AUTO "); }, {}},
        {"select present code", {"en"}, [](auto& s) { s.select("EN"); }, {"en"}},
        {"select underscore", {"en"}, [](auto& s) { s.select(" zh_Hans "); }, {"en", "zh-Hans"}},
        {"remove ignores case", {"en", "fr"}, [](auto& s) { s.remove("EN"); }, {"fr"}},
        {"remove is not trimmed", {"en"}, [](auto& s) { s.remove(" en"); }, {"en"}},
        {"remove absent", {"en"}, [](auto& s) { s.remove("de"); }, {"en"}},
        {"make primary", {"en", "fr", "de"}, [](auto& s) { s.makePrimary("FR"); }, {"fr", "en", "de"}},
        {"make primary absent", {"en", "fr"}, [](auto& s) { s.makePrimary("de"); }, {"en", "fr"}},
        {"move far back", {"en", "fr", "de"}, [](auto& s) { s.move("de", -5); }, {"de", "en", "fr"}},
        {"move by one", {"en", "fr", "de"}, [](auto& s) { s.move("en", 1); }, {"fr", "en", "de"}},
        {"move far ahead", {"en", "fr", "de"}, [](auto& s) { s.move("en", 10); }, {"fr", "de", "en"}},
        {"move by zero", {"en", "fr", "de"}, [](auto& s) { s.move("fr", 0); }, {"en", "fr", "de"}},
        {"move by the largest offset", {"en", "fr", "de"}, [](auto& s) { s.move("fr", std::numeric_limits<std::int64_t>::max()); },
         {"en", "de", "fr"}},
        {"move by the smallest offset", {"en", "fr", "de"}, [](auto& s) { s.move("fr", std::numeric_limits<std::int64_t>::min()); },
         {"fr", "en", "de"}},
        {"move absent", {"en", "fr"}, [](auto& s) { s.move("de", 1); }, {"en", "fr"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting lists are already in normal form, so a difference seen afterwards comes
        // from the edit and not from the constructor.
        ASRLanguageSelection selection(c.start);
        c.edit(selection);
        EXPECT_EQ(selection.orderedLanguageCodes(), c.expected);
    }
}

TEST(ASRLanguageSelectionTest, LimitedToSupportedCodes) {
    struct Case {
        Codes selected;
        Codes supported;
        Codes expected;
    };
    // A supported list that is empty or holds just "auto" names no language and therefore sets no
    // limit. Otherwise matching ignores case, and the user's spelling is kept: "EN" against "en"
    // stays "EN". If nothing matches, the result is the empty list, the same as automatic, so a
    // limited selection may lose the user's choice entirely.
    const Case cases[] = {
        {{"en", "fr"}, {"auto"}, {"en", "fr"}},
        {{"en", "fr"}, {}, {"en", "fr"}},
        {{"en", "fr"}, {"auto", "EN", "de"}, {"en"}},
        {{"fr"}, {"en"}, {}},
        {{"EN", "fr"}, {"Auto", "en"}, {"EN"}},  // only the exact "auto" is left out of the supported set
    };
    for (const auto& c : cases) EXPECT_EQ(ASRLanguageSelection(c.selected).limited(c.supported).orderedLanguageCodes(), c.expected);
}

using catalog_test::row;

TEST(ASRLanguageCapabilityTest, CloudRows) {
    const auto single = [](Automatic automatic) { return Capability::singleLanguage(std::move(automatic)); };
    struct Case {
        const char* rowID;
        std::optional<std::string> model;
        Capability batch;
        Capability realtime;
    };
    // unavailable() means the transport can't be used, noLanguageInput() that it works but takes
    // no language. Some rows depend on the model as well: for deepgram, "NOVA-3-general" is
    // recognised whatever its case and gets the multilingual mode, while other models and a
    // missing one need a single explicit language. For aliyun-bailian-asr the model matters just
    // for realtime, where the paraformer and fun-asr rows take hints, and qwen3 or no model takes
    // one language.
    const Case cases[] = {
        {"openai-transcription", std::nullopt, single(Automatic::omitted()), single(Automatic::omitted())},
        {"cantorel-local-server", "qwen3-asr-0.6b-mlx-int4", single(Automatic::omitted()), single(Automatic::omitted())},
        {"cartesia", std::nullopt, single(Automatic::omitted()), Capability::unavailable()},
        {"elevenlabs", "scribe_v2", single(Automatic::omitted()), Capability::unavailable()},
        {"groq", std::nullopt, single(Automatic::omitted()), Capability::unavailable()},
        {"mistral", "voxtral-mini-latest", single(Automatic::omitted()), Capability::unavailable()},
        {"fireworks", std::nullopt, single(Automatic::omitted()), Capability::unavailable()},
        {"soniox", std::nullopt, Capability::candidateHints(), Capability::candidateHints()},
        {"deepgram", "NOVA-3-general", Capability::multilingualMode("multi"), Capability::multilingualMode("multi")},
        {"deepgram", "nova-2", single(Automatic::unavailable()), single(Automatic::unavailable())},
        {"deepgram", "enhanced", single(Automatic::unavailable()), single(Automatic::unavailable())},
        {"deepgram", std::nullopt, single(Automatic::unavailable()), single(Automatic::unavailable())},
        {"assemblyai", std::nullopt, Capability::candidateDetection(), Capability::unavailable()},
        {"doubao", std::nullopt, single(Automatic::providerDefault()), Capability::unavailable()},
        {"glm-asr", "glm-asr-1", Capability::noLanguageInput(), Capability::unavailable()},
        {"aliyun-bailian-asr", "paraformer-realtime-v2", Capability::noLanguageInput(), Capability::candidateHints()},
        {"aliyun-bailian-asr", "fun-asr-flash-8k-realtime", Capability::noLanguageInput(), Capability::candidateHints()},
        {"aliyun-bailian-asr", "qwen3-asr-flash-realtime", Capability::noLanguageInput(), single(Automatic::providerDefault())},
        {"aliyun-bailian-asr", std::nullopt, Capability::noLanguageInput(), single(Automatic::providerDefault())},
        {"stepfun-asr", std::nullopt, single(Automatic::providerDefault()), single(Automatic::providerDefault())},
    };
    for (const auto& c : cases) {
        // The provider id repeats across rows, so the model is needed in the trace to tell which
        // one failed.
        SCOPED_TRACE(std::string(c.rowID) + " " + c.model.value_or("(no model)"));
        EXPECT_EQ(ASRLanguageCapabilityResolver::capability(row(c.rowID), Transport::batch, c.model), c.batch);
        EXPECT_EQ(ASRLanguageCapabilityResolver::capability(row(c.rowID), Transport::realtime, c.model), c.realtime);
    }
}

TEST(ASRLanguageCapabilityTest, LocalRows) {
    struct Case {
        Codes languages;
        bool supportsRealtime;
        Capability batch;
        Capability realtime;
    };
    // For a local model the capability follows from its language list. An exact "auto" in it lets
    // the engine detect the language; without it, automatic mode is unavailable. "Auto" with a
    // capital doesn't count. An empty list means no language input. Lacking realtime support
    // blocks that transport alone and leaves batch as it was.
    const Case cases[] = {
        {{"en"}, true, Capability::singleLanguage(Automatic::unavailable()), Capability::singleLanguage(Automatic::unavailable())},
        {{"auto", "en"}, true, Capability::singleLanguage(Automatic::providerDefault()), Capability::singleLanguage(Automatic::providerDefault())},
        {{}, true, Capability::noLanguageInput(), Capability::noLanguageInput()},
        {{"Auto", "en"}, false, Capability::singleLanguage(Automatic::unavailable()), Capability::unavailable()},
    };
    for (const auto& c : cases) {
        // A copy of a catalogue row, so the two fields can be overwritten without changing the
        // catalogue for other tests.
        auto local = row("parakeet-tdt-ctc-110m");
        local.supportedLanguages = c.languages;
        local.supportsRealtime = c.supportsRealtime;
        // An arbitrary model name here and none in the next call: the expected result rests on the
        // row's fields alone.
        EXPECT_EQ(ASRLanguageCapabilityResolver::capability(local, Transport::batch, "any"), c.batch);
        EXPECT_EQ(ASRLanguageCapabilityResolver::capability(local, Transport::realtime, std::nullopt), c.realtime);
    }
}

TEST(ASRLanguageCapabilityTest, DerivedProperties) {
    struct Case {
        Capability capability;
        bool multiple;
        std::optional<int> maximum;
    };
    // An absent maximum has two meanings. With multiple selection it says that no limit is known,
    // as for candidateHints() without a number; without multiple selection it says that a limit
    // does not apply. Check supportsMultipleSelection() first and don't read an absent maximum as
    // unlimited.
    const Case cases[] = {
        {Capability::unavailable(), false, std::nullopt},
        {Capability::noLanguageInput(), false, std::nullopt},
        {Capability::singleLanguage(Automatic::sentinel("und")), false, std::nullopt},
        {Capability::multilingualMode("multi"), true, std::nullopt},
        {Capability::candidateHints(), true, std::nullopt},
        {Capability::candidateHints(3), true, 3},
        {Capability::candidateDetection(2), true, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.capability.supportsMultipleSelection(), c.multiple);
        EXPECT_EQ(c.capability.maximumSelectionCount(), c.maximum);
    }
    // Neither side has a limit here, so just the kind tells them apart; the next line keeps the
    // kind and varies the limit, 1 against 2, to show that it enters the hash.
    EXPECT_NE(Capability::candidateHints(), Capability::candidateDetection());
    EXPECT_NE(std::hash<Capability>{}(Capability::candidateHints(1)), std::hash<Capability>{}(Capability::candidateHints(2)));
}

}  // namespace
