/*
 * Checks how a saved transcription configuration and a saved prompt are read, upgraded and written
 * back. JSON text goes through parseJson into decode, the result is compared with a value built by
 * hand, and for configurations that result is encoded and decoded again to show that an upgraded
 * value is stable. Old key names and soniox model names are replaced on the way in, and damaged
 * records throw DecodingError. The list-order test changes the collation locale and puts it back
 * at its end, because that setting is not tied to any object in the test.
 */
#include <keelbase/catalogue/TranscriptionModelConfiguration.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <gtest/gtest.h>

namespace {

using namespace keelbase;
using base::Json;
using Value = TranscriptionProviderOptionValue;
using Values = TranscriptionModelConfiguration::OptionValues;

TEST(TranscriptionConfigurationTest, StoredFormsAndTheirMigrations) {
    struct Case {
        const char* name;
        const char* json;
        TranscriptionModelConfiguration expected;
    };
    // The expected fields are id, provider id, model, language selection, realtime flag, translate
    // flag and option values. A missing provider id takes the value of id. The model rename needs
    // both the soniox entry and the exact spelling: "stt-async-v4" becomes "stt-async-v5", whereas
    // "STT-async-v4", or the same name under deepgram, stays as stored. If both language keys are
    // present, the newer languageSelection wins, so "de" loses to "fr", "en".
    const Case cases[] = {
        {"only an id", R"({"id": "groq"})", {"groq", "groq", std::nullopt, ASRLanguageSelection::automatic(), false, false, {}}},
        {"legacy language", R"({"id": "groq", "selectedLanguage": "de"})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection({"de"}), false, false, {}}},
        {"legacy language written with an underscore", R"({"id": "groq", "selectedLanguage": " zh_Hans "})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection({"zh-Hans"}), false, false, {}}},
        {"legacy automatic", R"({"id": "groq", "selectedLanguage": "auto"})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection::automatic(), false, false, {}}},
        {"legacy null", R"({"id": "groq", "selectedLanguage": null})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection::automatic(), false, false, {}}},
        {"both selection keys", R"({"id": "groq", "selectedLanguage": "de", "languageSelection": {"orderedLanguageCodes": ["fr", "en"]}})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection({"fr", "en"}), false, false, {}}},
        {"separate provider id", R"({"id": "a", "providerID": "b", "isRealtimeEnabled": true, "translateToEnglish": null})",
         {"a", "b", std::nullopt, ASRLanguageSelection::automatic(), true, false, {}}},
        {"soniox batch model", R"({"id": "soniox", "selectedModelID": "stt-async-v4"})",
         {"soniox", "soniox", "stt-async-v5", ASRLanguageSelection::automatic(), false, false, {}}},
        {"soniox realtime model", R"({"id": "soniox", "selectedModelID": "stt-rt-v4"})",
         {"soniox", "soniox", "stt-rt-v5", ASRLanguageSelection::automatic(), false, false, {}}},
        {"soniox model in other letters", R"({"id": "soniox", "selectedModelID": "STT-async-v4"})",
         {"soniox", "soniox", "STT-async-v4", ASRLanguageSelection::automatic(), false, false, {}}},
        {"other provider keeps the model", R"({"id": "deepgram", "selectedModelID": "stt-async-v4"})",
         {"deepgram", "deepgram", "stt-async-v4", ASRLanguageSelection::automatic(), false, false, {}}},
        {"soniox option values",
         R"({"id": "soniox", "optionValues": {"realtime_model": {"string": {"_0": "stt-rt-v4"}}, "language_hints": {"strings": {"_0": ["en"]}}}})",
         {"soniox", "soniox", std::nullopt, ASRLanguageSelection::automatic(), false, false, {{"realtime_model", Value::string("stt-rt-v5")}}}},
        {"soniox realtime model of another case", R"({"id": "soniox", "optionValues": {"realtime_model": {"boolean": {"_0": true}}}})",
         {"soniox", "soniox", std::nullopt, ASRLanguageSelection::automatic(), false, false, {{"realtime_model", Value::boolean(true)}}}},
        {"language hints of any provider",
         R"({"id": "groq", "optionValues": {"language_hints": {"string": {"_0": "en"}}, "prompt": {"string": {"_0": "x"}}}})",
         {"groq", "groq", std::nullopt, ASRLanguageSelection::automatic(), false, false, {{"prompt", Value::string("x")}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = base::decode<TranscriptionModelConfiguration>(base::parseJson(c.json));
        EXPECT_EQ(decoded, c.expected);
        // Encoding uses the new layout even for input in the old one. languageSelection is written
        // for automatic selection too, so a second read does not depend on the legacy key, and the
        // last check proves that migrating a migrated value changes nothing.
        const Json written = decoded;
        EXPECT_FALSE(written.contains("selectedLanguage"));
        EXPECT_TRUE(written.contains("languageSelection"));
        EXPECT_EQ(base::decode<TranscriptionModelConfiguration>(written), decoded);
    }
}

TEST(TranscriptionConfigurationTest, MalformedStoredFormsFail) {
    // Every text here is well-formed JSON, so the exception comes from decoding and not from
    // parsing. Null is treated differently by key: a null selectedLanguage means automatic and a
    // null translateToEnglish means false, but a null languageSelection is an error.
    const char* cases[] = {
        R"({"languageSelection": {"orderedLanguageCodes": []}})",       // no id
        R"({"id": "groq", "languageSelection": null})",                  // a present selection must be one
        R"({"id": "groq", "languageSelection": {"orderedLanguageCodes": "en"}})",
        R"({"id": "groq", "isRealtimeEnabled": "yes"})",
        R"({"id": "groq", "optionValues": {"prompt": {"text": {"_0": "x"}}}})",
        R"({"id": "groq", "selectedLanguage": 5})",
        R"([])",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(base::decode<TranscriptionModelConfiguration>(base::parseJson(json)), base::DecodingError);
    }
    // One bad configuration fails the whole stored map.
    EXPECT_THROW((base::decode<std::map<std::string, TranscriptionModelConfiguration>>(
                     base::parseJson(R"({"groq": {"id": "groq"}, "soniox": {"id": "soniox", "languageSelection": null}})"))),
                 base::DecodingError);
}

// The constructor and the decoder treat language_hints differently. Decoding drops the key for
// groq as well as soniox, while construction removes it for soniox and leaves it in place for groq
// until the value is written.
TEST(TranscriptionConfigurationTest, ConstructionMigratesAndWritingDropsLanguageHints) {
    const TranscriptionModelConfiguration soniox("soniox", "soniox", "stt-async-v4", ASRLanguageSelection::automatic(), false, false,
                                                 {{"realtime_model", Value::string("stt-rt-v4")}, {"language_hints", Value::strings({"en"})}});
    EXPECT_EQ(soniox.selectedModelID, "stt-async-v5");
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro arguments at the inner comma.
    EXPECT_EQ(soniox.optionValues, (Values{{"realtime_model", Value::string("stt-rt-v5")}}));

    const TranscriptionModelConfiguration groq("groq", "groq", std::nullopt, ASRLanguageSelection::automatic(), false, false,
                                               {{"language_hints", Value::strings({"en"})}});
    EXPECT_TRUE(groq.optionValues.contains("language_hints"));
    const Json written = groq;
    // The hints were the single option, so what remains is an empty object; the optionValues key
    // itself is still written.
    EXPECT_EQ(written.at("optionValues"), Json::object());

    // Writing a field afterwards applies nothing.
    auto changed = soniox;
    changed.selectedModelID = "stt-async-v4";
    EXPECT_EQ(changed.selectedModelID, "stt-async-v4");

    // Called directly with "groq", the migration helper returns the hints unchanged, so the
    // removal on writing seen above is a separate step from this one.
    EXPECT_EQ(TranscriptionModelConfiguration::migratedOptionValues({{"language_hints", Value::string("en")}}, "groq"),
              (Values{{"language_hints", Value::string("en")}}));
}

TEST(TranscriptionPromptTest, ModeIsReadLeniently) {
    struct Case {
        const char* mode;  // JSON text of the "mode" value, or null for no key
        TranscriptionPromptMode expected;
        const char* written;
    };
    // Unknown text, another letter case, a number, null and a missing key all fall back to
    // transcription. The fallback is also what gets written: a record read with "correction" is
    // saved as "transcription", and the old text is gone.
    const Case cases[] = {
        {R"("correction")", TranscriptionPromptMode::transcription, "transcription"},
        {R"("custom")", TranscriptionPromptMode::transcription, "transcription"},
        {R"("Rewrite")", TranscriptionPromptMode::transcription, "transcription"},
        {"3", TranscriptionPromptMode::transcription, "transcription"},
        {"null", TranscriptionPromptMode::transcription, "transcription"},
        {nullptr, TranscriptionPromptMode::transcription, "transcription"},
        {R"("rewrite")", TranscriptionPromptMode::rewrite, "rewrite"},
        {R"("automation")", TranscriptionPromptMode::automation, "automation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "missing");
        // The record leaves out enableMultipleChoices, which must then read as false, and it has
        // no mode key until the loop adds one.
        Json json = base::parseJson(R"({"id": "p", "displayName": "P", "body": "B", "isBuiltIn": false, "sortOrder": 0, "lastEditedAt": 10})");
        // A null pointer leaves the key out, while the text "null" stores a JSON null; both must
        // decode alike.
        if (c.mode) json["mode"] = base::parseJson(c.mode);
        const auto prompt = base::decode<TranscriptionPrompt>(json);
        EXPECT_EQ(prompt.mode, c.expected);
        EXPECT_FALSE(prompt.enableMultipleChoices);
        EXPECT_EQ(Json(prompt).at("mode"), c.written);
    }
    // On its own the mode is strict.
    EXPECT_THROW(base::decode<TranscriptionPromptMode>(Json("correction")), base::DecodingError);
}

// sortOrder decides first, so "Aardvark" with 5 comes last and "Zed" with -1 first. Within order 1
// the name decides, putting "Alpha" ahead of "beta" although it was given later. For "same" and
// "SAME" the given order is kept; a plain byte comparison would put the capitals first.
TEST(TranscriptionPromptTest, ListOrder) {
    // Name comparison depends on the locale, so it is fixed before sorting to keep the result
    // independent of the machine's settings.
    base::setCollationLocale("en");
    auto prompt = [](std::string id, std::string name, std::int64_t order) {
        TranscriptionPrompt p;
        p.id = std::move(id);
        p.displayName = std::move(name);
        p.sortOrder = order;
        return p;
    };
    const std::vector<TranscriptionPrompt> prompts{prompt("late", "Aardvark", 5), prompt("b", "beta", 1), prompt("a", "Alpha", 1),
                                                   prompt("tie1", "same", 0),     prompt("tie2", "SAME", 0), prompt("neg", "Zed", -1)};
    std::vector<std::string> ids;
    for (const auto& p : sortedPrompts(prompts)) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"neg", "tie1", "tie2", "a", "b", "late"}));
    // EXPECT_EQ does not leave the test on a mismatch, so this reset runs even after a failed
    // comparison.
    base::setCollationLocale("");
}

}  // namespace
