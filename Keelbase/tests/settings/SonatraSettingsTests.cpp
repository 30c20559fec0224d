/*
 * Tests the Sonatra settings in three groups: the defaults built from the catalogue, the JSON
 * form, and the queries that combine settings with a provider descriptor. The queries draw on
 * several sources: a provider's stored configuration, the per-provider realtime switch, the global
 * translation flag and the descriptor's own defaults. Most of the work here is to show which
 * source wins. A made-up cloud provider keeps those cases independent of catalogue data, and a few
 * tests then use real rows. Each test starts from a fresh defaultSettings() value, so none depends
 * on another.
 */
#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include "RecordsTestSupport.h"
#include "catalogue/CatalogRows.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace keelbase;
using Value = TranscriptionProviderOptionValue;
using State = AIProviderValidationState;
using catalog_test::row;

// Returns a reference into the catalogue list rather than a copy. It throws when there is no local
// row, so a caller fails at once and never gets a cloud row by mistake.
const TranscriptionProviderDescriptor& firstLocalRow() {
    for (const auto& descriptor : SonatraDefaults::transcriptionProviders())
        if (descriptor.backend.localModel()) return descriptor;
    throw std::runtime_error("no local row");
}

// Passing nullopt makes an option without a default, which a fresh configuration then leaves out
// of its values.
TranscriptionProviderOption option(std::string id, std::optional<Value> defaultValue) {
    return {std::move(id), "Label", "Description", TranscriptionProviderOptionType::text(), std::move(defaultValue)};
}

// A cloud provider that is not in the catalogue, so only the given options and addresses matter.
TranscriptionProviderDescriptor syntheticCloud(std::vector<std::string> languages = {"de", "en"}) {
    // The batch and realtime addresses and models all differ, so a result such as "live-1" shows
    // which field it was taken from.
    CloudTranscriptionProviderDescriptor cloud;
    cloud.baseURL = base::URL::parse("https://batch.example.com/v1");
    cloud.realtimeBaseURL = base::URL::parse("wss://live.example.com/v1");
    cloud.defaultBatchModel = "batch-1";
    cloud.defaultRealtimeModel = "live-1";
    TranscriptionProviderDescriptor descriptor;
    descriptor.id = "example-cloud";
    descriptor.supportedLanguages = std::move(languages);
    descriptor.supportsTranslation = true;
    descriptor.supportsRealtime = true;
    descriptor.backend = TranscriptionProviderBackend::cloud(cloud);
    // The options cover a numeric default, no default and a boolean default. Keep the translation
    // option last: the case without translation support removes it with pop_back.
    descriptor.availableOptions = {option("temperature", Value::number(0)), option("prompt", std::nullopt),
                                   option("translate_to_english", Value::boolean(true))};
    return descriptor;
}

TEST(SonatraSettingsDefaultTest, IsBuiltFromTheBuiltInData) {
    const auto settings = SonatraSettings::defaultSettings();
    EXPECT_EQ(settings.selectedTranscriptionProviderID, "openai-whisper-base");
    ASSERT_EQ(settings.aiProviderConfigurations.size(), 16u);
    for (const auto& configuration : settings.aiProviderConfigurations) {
        EXPECT_EQ(configuration.id, configuration.providerID);
        EXPECT_NE(configuration.id, "openai-compatible");
        EXPECT_NE(configuration.id, "anthropic-compatible");
        EXPECT_EQ(configuration.modelsPath, "/models");
        // These two start as not validated, while the other providers start as not configured.
        const bool local = configuration.id == "ollama" || configuration.id == "lm-studio";
        EXPECT_EQ(configuration.lastValidation, local ? State::notValidated() : State::notConfigured()) << configuration.id;
    }
    const auto& catalogue = SonatraDefaults::transcriptionProviders();
    // Equal sizes, together with the lookup of each id below, show that the states match the
    // catalogue's rows. The lookup uses at(), so a row without a state throws instead of adding an
    // empty one.
    EXPECT_EQ(settings.transcriptionProviderValidationStates.size(), catalogue.size());
    EXPECT_EQ(catalogue.size(), 69u);
    // Rows that are not cloud providers are ready from the start, dated at the Unix epoch. A fixed
    // date keeps two default settings equal, which the coding test relies on when it compares
    // against a second call.
    for (const auto& descriptor : catalogue)
        EXPECT_EQ(settings.transcriptionProviderValidationStates.at(descriptor.id),
                  descriptor.backend.cloudProvider() ? State::notConfigured() : State::ready(base::Date::fromUnixSeconds(0)))
            << descriptor.id;
    EXPECT_EQ(settings.autocorrectRules.size(), 10u);
    for (const auto& [rule, on] : settings.autocorrectRules) EXPECT_TRUE(on) << rule;
    ASSERT_EQ(settings.prompts.size(), 4u);
    EXPECT_EQ(settings.defaultPromptID, "default_correct");
    EXPECT_EQ(settings.openccMode, "none");
    EXPECT_EQ(settings.localModelUnloadPolicy, LocalTranscriptionEngineUnloadPolicy::afterIdle(300));
    EXPECT_EQ(settings.automationConfiguration, AIAutomationConfiguration::defaultConfiguration());
    EXPECT_DOUBLE_EQ(settings.wordCorrectionThreshold, 0.84);
    EXPECT_TRUE(settings.voiceFocusEnabled && settings.confirmRewriteReplacement && settings.itnEnabled && settings.autocorrectEnabled);
    // The full defaults must also survive encoding and decoding unchanged.
    records_test::expectRoundTrip(settings);
}

TEST(SonatraSettingsDefaultTest, BuiltInPrompts) {
    const auto prompts = SonatraDefaults::builtInPrompts();
    // The order matters: the loop compares by position, and sortOrder must equal the index, so
    // "default_translate" has to be at 2.
    const std::pair<const char*, TranscriptionPromptMode> expected[] = {{"default_correct", TranscriptionPromptMode::transcription},
                                                                         {"default_improve", TranscriptionPromptMode::rewrite},
                                                                         {"default_translate", TranscriptionPromptMode::translation},
                                                                         {"default_automation", TranscriptionPromptMode::automation}};
    ASSERT_EQ(prompts.size(), 4u);
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        EXPECT_EQ(prompts[i].id, expected[i].first);
        EXPECT_EQ(prompts[i].mode, expected[i].second);
        EXPECT_EQ(prompts[i].sortOrder, static_cast<std::int64_t>(i));
        EXPECT_TRUE(prompts[i].isBuiltIn);
        EXPECT_EQ(prompts[i].lastEditedAt, base::Date::fromUnixSeconds(0));
        // Each of these converts to true when it is set, so one override or shortcut on any prompt
        // is enough to fail.
        EXPECT_FALSE(prompts[i].keyboardShortcut || prompts[i].providerOverrideID || prompts[i].modelOverrideID);
        // The texts come from the string table, not the keys themselves.
        EXPECT_FALSE(prompts[i].displayName.starts_with("Prompt.")) << prompts[i].displayName;
        EXPECT_FALSE(prompts[i].body.starts_with("Prompt.")) << prompts[i].body;
    }
}

TEST(SonatraSettingsCodingTest, RequiredAndOptionalKeys) {
    base::Json json = base::encode(SonatraSettings::defaultSettings());
    // An unset optional field is left out of the JSON instead of being written as null.
    EXPECT_FALSE(json.contains("rawOutputShortcut"));
    // A settings object without this key must fail to decode; no default is filled in.
    json.erase("openccMode");
    EXPECT_FALSE(records_test::decodeText<SonatraSettings>(base::writeJson(json)).value);

    json = base::encode(SonatraSettings::defaultSettings());
    // For an optional key, null reads the same as absent, so the result still equals the defaults.
    json["selectedTranscriptionInputDeviceID"] = nullptr;
    auto decoded = records_test::decodeText<SonatraSettings>(base::writeJson(json));
    ASSERT_TRUE(decoded.value);
    EXPECT_EQ(*decoded.value, SonatraSettings::defaultSettings());

    // This JSON has just been shown to decode, so the failure comes from the threshold being a
    // string and not a number.
    json["wordCorrectionThreshold"] = "0.9";
    EXPECT_FALSE(records_test::decodeText<SonatraSettings>(base::writeJson(json)).value);

    auto changed = SonatraSettings::defaultSettings();
    // The shortcut and the input device are unset by default, so the round trip above did not
    // cover them in their set form.
    changed.rawOutputShortcut = keyvarn::ShortcutKey(49, 0x80000, {});
    changed.selectedTranscriptionInputDeviceID = "usb-mic";
    changed.defaultPromptModel = AIModelReference{"m", "M", "openai", true, std::nullopt};
    changed.setRealtimeEnabled(true, "soniox");
    records_test::expectRoundTrip(changed);
    // Guards the round trip: if the changes had no effect on equality, it would prove nothing more
    // than the defaults did.
    EXPECT_FALSE(changed == SonatraSettings::defaultSettings());
}

// Follows configuration() along both of its paths: with nothing stored it derives a configuration
// from the settings and the descriptor, and with something stored it returns that.
TEST(SonatraSettingsQueryTest, FreshAndStoredConfigurations) {
    auto settings = SonatraSettings::defaultSettings();
    settings.translateToEnglish = true;
    auto cloud = syntheticCloud();

    auto fresh = settings.configuration(cloud);
    EXPECT_EQ(fresh.id, "example-cloud");
    // Without an automatic entry, the first supported language is selected, here "de" from {"de",
    // "en"}.
    EXPECT_EQ(fresh.languageSelection.orderedLanguageCodes(), (std::vector<std::string>{"de"}));
    EXPECT_TRUE(fresh.translateToEnglish);
    EXPECT_FALSE(fresh.isRealtimeEnabled);
    // The option "prompt" has no default and is therefore missing, not present with an empty
    // value.
    EXPECT_EQ(fresh.optionValues, (SonatraSettings::OptionValues{{"temperature", Value::number(0)}, {"translate_to_english", Value::boolean(true)}}));

    settings.realtimeEnabledByProvider["example-cloud"] = true;
    EXPECT_TRUE(settings.configuration(cloud).isRealtimeEnabled);
    auto noRealtime = cloud;
    // The switch is still on for this id, so the false result shows that the descriptor's support
    // is required as well.
    noRealtime.supportsRealtime = false;
    EXPECT_FALSE(settings.configuration(noRealtime).isRealtimeEnabled);
    // The second argument says whether the provider supports realtime; the answer is true when
    // both it and the stored switch are.
    EXPECT_FALSE(settings.isRealtimeEnabled("example-cloud", false));
    EXPECT_TRUE(settings.isRealtimeEnabled("example-cloud", true));

    // An "auto" entry wins even though "en" stands before it, and an empty language list also
    // gives automatic selection.
    EXPECT_TRUE(settings.configuration(syntheticCloud({"en", "auto"})).languageSelection.isAutomatic());
    EXPECT_TRUE(settings.configuration(syntheticCloud({})).languageSelection.isAutomatic());

    // A stored configuration comes back exactly as stored.
    TranscriptionModelConfiguration stored("example-cloud", "example-cloud", "m", ASRLanguageSelection({"fr"}), false, false, {});
    // The stored values disagree with the settings on purpose: realtime and translation are off
    // here but on there. Equality therefore shows that nothing is merged in.
    settings.transcriptionProviderConfigurations["example-cloud"] = stored;
    EXPECT_EQ(settings.configuration(cloud), stored);
}

// The id "retired" has no catalogue row, so there is no descriptor from which to build a
// configuration when the switch is set.
TEST(SonatraSettingsQueryTest, RealtimeSwitchForAnUnknownProvider) {
    auto settings = SonatraSettings::defaultSettings();
    settings.translateToEnglish = true;
    settings.transcriptionProviderConfigurations["retired"] =
        TranscriptionModelConfiguration("retired", "retired", "old", ASRLanguageSelection({"de"}), false, false, {{"x", Value::string("y")}});
    // One call changes two places, the switch map and the provider's stored configuration, and
    // both are checked.
    settings.setRealtimeEnabled(true, "retired");
    EXPECT_TRUE(settings.realtimeEnabledByProvider.at("retired"));
    const auto& configuration = settings.transcriptionProviderConfigurations.at("retired");
    // The old entry is replaced, not edited: the model "old", the language "de" and the option "x"
    // are gone. The first flag is the new realtime state, and the second comes from the global
    // translateToEnglish set above.
    EXPECT_EQ(configuration, TranscriptionModelConfiguration("retired", "retired", std::nullopt, ASRLanguageSelection::automatic(), true,
                                                             true, {}));

    settings.updateConfiguration("soniox", [](auto& c) { c.selectedModelID = "stt-async-v5"; });
    EXPECT_EQ(settings.transcriptionProviderConfigurations.at("soniox").selectedModelID, "stt-async-v5");
}

// Runs a table of cases, each with a descriptor, a step that changes the settings and a check of
// what the resolvers return for that pair.
TEST(SonatraSettingsQueryTest, ResolvesModelsEndpointsAndOptions) {
    auto base = SonatraSettings::defaultSettings();
    const auto cloud = syntheticCloud();
    struct Case {
        const char* label;
        TranscriptionProviderDescriptor descriptor;
        std::function<void(SonatraSettings&)> setUp;
        std::function<void(const SonatraSettings&, const TranscriptionProviderDescriptor&)> check;
    };
    // Replaces the provider's whole entry and sets its own realtime flag to true. The cases can
    // thus show that this flag is not enough: the realtime model is resolved only when the
    // separate switch map is on too.
    auto configure = [](SonatraSettings& s, const std::string& id, std::optional<std::string> model, SonatraSettings::OptionValues values,
                        bool translate = false) {
        s.transcriptionProviderConfigurations[id] =
            TranscriptionModelConfiguration(id, id, std::move(model), ASRLanguageSelection::automatic(), true, translate, std::move(values));
    };
    const Case cases[] = {
        {"local rows resolve nothing", firstLocalRow(), [](auto&) {},
         [](const auto& s, const auto& d) {
             // A local row has no cloud backend, so there is neither a model nor an address to
             // resolve.
             EXPECT_FALSE(s.resolvedBatchModelID(d));
             EXPECT_FALSE(s.resolvedRealtimeModelID(d));
             EXPECT_FALSE(s.resolvedBatchBaseURL(d));
             EXPECT_FALSE(s.resolvedRealtimeBaseURL(d));
         }},
        {"empty selected model falls back", cloud, [&](auto& s) { configure(s, "example-cloud", "", {}); },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedBatchModelID(d), "batch-1"); }},
        {"selected model is taken as is", cloud, [&](auto& s) { configure(s, "example-cloud", " big ", {}); },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedBatchModelID(d), " big "); }},
        {"realtime model needs the provider switch", cloud,
         [&](auto& s) { configure(s, "example-cloud", std::nullopt, {{"realtime_model", Value::string("live-2")}}); },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedRealtimeModelID(d), std::nullopt); }},
        {"realtime model option", cloud,
         [&](auto& s) {
             configure(s, "example-cloud", std::nullopt, {{"realtime_model", Value::string("live-2")}});
             // Without this switch the result would be none, as in the case before, even with the
             // option set.
             s.realtimeEnabledByProvider["example-cloud"] = true;
         },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedRealtimeModelID(d), "live-2"); }},
        {"empty or numeric realtime model falls back", cloud,
         [&](auto& s) {
             // The number 5 is not text, so the option is passed over and the descriptor's
             // "live-1" is used.
             configure(s, "example-cloud", std::nullopt, {{"realtime_model", Value::number(5)}});
             s.realtimeEnabledByProvider["example-cloud"] = true;
         },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedRealtimeModelID(d), "live-1"); }},
        {"blank endpoint falls back", cloud, [&](auto& s) { configure(s, "example-cloud", std::nullopt, {{"endpoint", Value::string(" \n ")}}); },
         [](const auto& s, const auto& d) {
             // An endpoint of only whitespace counts as not given, so both addresses come from the
             // descriptor.
             EXPECT_EQ(s.resolvedBatchBaseURL(d)->absoluteString(), "https://batch.example.com/v1");
             EXPECT_EQ(s.resolvedRealtimeBaseURL(d)->absoluteString(), "wss://live.example.com/v1");
         }},
        {"unparsable endpoint gives none", cloud,
         [&](auto& s) { configure(s, "example-cloud", std::nullopt, {{"endpoint", Value::string("batch.example.org/v2")}}); },
         [](const auto& s, const auto& d) {
             // Text that has no scheme is not treated like a blank: the result is none, with no
             // fallback to the descriptor's address. Callers must therefore handle an absent
             // address even for a cloud provider.
             EXPECT_EQ(s.resolvedBatchBaseURL(d), std::nullopt);
             EXPECT_EQ(s.resolvedRealtimeBaseURL(d), std::nullopt);
         }},
        {"endpoint serves both for other providers", cloud,
         [&](auto& s) { configure(s, "example-cloud", std::nullopt, {{"endpoint", Value::string(" https://proxy.example.org/v2 ")}}); },
         [](const auto& s, const auto& d) {
             // The surrounding spaces are trimmed, and the address is used for realtime as it
             // stands, with https not turned into wss.
             EXPECT_EQ(s.resolvedBatchBaseURL(d)->absoluteString(), "https://proxy.example.org/v2");
             EXPECT_EQ(s.resolvedRealtimeBaseURL(d)->absoluteString(), "https://proxy.example.org/v2");
         }},
        {"realtime endpoint wins", cloud,
         [&](auto& s) {
             configure(s, "example-cloud", std::nullopt,
                       {{"endpoint", Value::string("https://a.example.org")}, {"realtime_endpoint", Value::string("wss://b.example.org")}});
         },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedRealtimeBaseURL(d)->absoluteString(), "wss://b.example.org"); }},
        {"soniox keeps its realtime address", row("soniox"),
         [&](auto& s) { configure(s, "soniox", std::nullopt, {{"endpoint", Value::string("https://proxy.example.org/v1")}}); },
         [](const auto& s, const auto& d) {
             // For soniox the custom endpoint moves batch requests only; realtime stays at the
             // address in the catalogue row.
             EXPECT_EQ(s.resolvedBatchBaseURL(d)->absoluteString(), "https://proxy.example.org/v1");
             EXPECT_EQ(s.resolvedRealtimeBaseURL(d), d.backend.cloudProvider()->realtimeBaseURL);
         }},
        {"translation follows the configuration", cloud,
         [&](auto& s) {
             // The global flag is off and the configuration's is on, and the entry comes out true,
             // so the configuration decides.
             s.translateToEnglish = false;
             configure(s, "example-cloud", std::nullopt, {{"prompt", Value::string("names")}}, true);
         },
         [](const auto& s, const auto& d) {
             // The result joins three sources: the stored prompt, the descriptor's default
             // temperature of 0 and the translation flag.
             EXPECT_EQ(s.resolvedProviderOptions(d), (SonatraSettings::OptionValues{{"prompt", Value::string("names")},
                                                                                      {"temperature", Value::number(0)},
                                                                                      {"translate_to_english", Value::boolean(true)}}));
         }},
        {"translation switched off", cloud,
         [&](auto& s) {
             // This is the reverse: global on, configuration off. The false result also overrides
             // the option's own default of true.
             s.translateToEnglish = true;
             configure(s, "example-cloud", std::nullopt, {}, false);
         },
         [](const auto& s, const auto& d) { EXPECT_EQ(s.resolvedProviderOptions(d).at("translate_to_english"), Value::boolean(false)); }},
        {"no translation entry without support", [&] { auto d = cloud; d.supportsTranslation = false; d.availableOptions.pop_back(); return d; }(),
         [&](auto& s) { configure(s, "example-cloud", std::nullopt, {}, true); },
         [](const auto& s, const auto& d) { EXPECT_FALSE(s.resolvedProviderOptions(d).contains("translate_to_english")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case works on its own copy, so one case's configuration or switch cannot reach the
        // next.
        auto settings = base;
        c.setUp(settings);
        c.check(settings, c.descriptor);
    }
}

TEST(SonatraSettingsQueryTest, RealRowsOfTheCatalogue) {
    auto settings = SonatraSettings::defaultSettings();
    const auto& openai = row("openai-transcription");
    // The lines below dereference the cloud provider, so the test must stop here if the row has
    // none.
    ASSERT_TRUE(openai.backend.cloudProvider());
    // With nothing overridden, the model and the address are the row's own defaults.
    EXPECT_EQ(settings.resolvedBatchModelID(openai), openai.backend.cloudProvider()->defaultBatchModel);
    EXPECT_EQ(settings.resolvedBatchBaseURL(openai), openai.backend.cloudProvider()->baseURL);

    // The active language follows the selected provider, so the selection has to point at the row
    // whose configuration is changed next.
    settings.selectedTranscriptionProviderID = "openai-transcription";
    settings.updateConfiguration("openai-transcription", [](auto& c) { c.languageSelection = ASRLanguageSelection({"ja"}); });
    EXPECT_EQ(settings.activeLanguageSelection().orderedLanguageCodes(), (std::vector<std::string>{"ja"}));
    // A selected id that matches no row gives automatic selection instead of an error or the
    // previous provider's language.
    settings.selectedTranscriptionProviderID = "not-a-row";
    EXPECT_TRUE(settings.activeLanguageSelection().isAutomatic());
}

}  // namespace
