/*
 * Tests how SonatraSettings records are written to and read back from a UserDefaults store. The
 * save tests build one heavily altered record, save it into a file in a temporary folder and
 * compare the raw values under each key, including keys that save must leave alone. The round-trip
 * test reopens the same file and loads it. The load tests work the other way: each case plants raw
 * values, possibly old or malformed, loads them and checks the repaired record. Catalogue rows are
 * looked up by capability, while a few counts and ids are written out and must follow the
 * catalogues.
 */
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StorageKeys.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace mirelunestorage {
namespace {

using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderValidationState;
using keelbase::SonatraSettings;
using keelbase::TranscriptionModelConfiguration;
using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionProviderDescriptor;
using keelbase::TranscriptionProviderOptionValue;
using Key = SonatraSettingsPersistence::Key;

// JSON values are kept in the store as bytes, not as a string, so a planted value has to go
// through here to look like one written by save.
base::Bytes data(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

// The keys are string views and std::string has no implicit conversion from them, so each call
// into the store needs this explicit copy.
std::string k(std::string_view key) { return std::string(key); }

// Parses the bytes under a key, so that expectations compare JSON values and do not depend on how
// the text was laid out. A key with no bytes gives a default Json instead of a failure, which
// leaves the mismatch to the caller's EXPECT_EQ.
base::Json storedJSON(const platform::UserDefaults& defaults, std::string_view key) {
    auto bytes = defaults.data(k(key));
    if (!bytes) return base::Json();
    return base::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Catalogue rows picked by what a case needs, so the cases follow the catalogue.
const TranscriptionProviderDescriptor& rowWhere(const std::function<bool(const TranscriptionProviderDescriptor&)>& test) {
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders())
        if (test(row)) return row;
    // Stops with an exception when no row has the wanted traits, because callers use the returned
    // reference at once and have no way to test for absence.
    throw std::runtime_error("no such catalogue row");
}

// Some rows have options without any default. The case that checks the filling in of missing
// options needs a row where at least one option has a value to fill in.
const TranscriptionProviderDescriptor& rowWithOptionDefault() {
    return rowWhere([](const auto& row) {
        return std::any_of(row.availableOptions.begin(), row.availableOptions.end(), [](const auto& option) {
            return option.defaultValue.has_value();
        });
    });
}

// The id is used twice, so it is copied and only the owner is moved. For example, model("gpt-x",
// "openai") gets the id "gpt-x" and the name "gpt-x name".
AIModelReference model(std::string id, std::string owner) { return {id, id + " name", std::move(owner), true, 8192}; }

// Sets only what the cases tell prompts apart by, plus a fixed body; the remaining fields keep
// their defaults. Inside the function the local variable hides the function's own name.
TranscriptionPrompt prompt(std::string id, std::string name, std::int64_t sortOrder) {
    TranscriptionPrompt prompt;
    prompt.id = std::move(id);
    prompt.displayName = std::move(name);
    prompt.body = "Rewrite.";
    prompt.sortOrder = sortOrder;
    return prompt;
}

// Uses the same encoding that the save test expects under the prompts key, so planted prompts have
// the stored form without being spelled out by hand.
std::string promptsJSON(const std::vector<TranscriptionPrompt>& prompts) { return base::writeJson(base::encode(prompts)); }

// Returns nullptr when no configuration has the id. The pointer refers into the given settings, so
// it must not outlive them or a change to their vector. Passing a temporary works only within one
// expression, as in the fixed base URL case.
const AIProviderConfiguration* findConfiguration(const SonatraSettings& settings, std::string_view id) {
    for (const auto& configuration : settings.aiProviderConfigurations)
        if (configuration.id == id) return &configuration;
    return nullptr;
}

// A record in which every stored field differs from the built-in settings.
SonatraSettings changedSettings() {
    // Starts from the defaults, so a field added later keeps its default here until it is changed
    // below. Until then the round trip cannot notice that the field is not saved.
    auto settings = SonatraSettings::defaultSettings();
    // The id has to come from the catalogue, because loading replaces an unknown speech model with
    // "openai-whisper-base" and the round trip would then differ.
    const auto& realtimeRow = rowWhere([](const auto& row) { return row.supportsRealtime && row.kind() == keelbase::TranscriptionModelKind::cloud; });
    settings.selectedTranscriptionProviderID = realtimeRow.id;
    settings.selectedTranscriptionInputDeviceID = "usb-mic";
    settings.transcriptionInputDevicePriority = {"usb-mic", "built-in"};
    settings.translateToEnglish = true;
    // The repeated term is deliberate: dictionary terms are stored as given, unlike the input
    // device priority list, from which save drops repeated ids.
    settings.dictionaryTerms = {"Mirelune", "Mirelune"};
    settings.dictionaryContext = "A meeting about remotes.";
    settings.wordCorrectionThreshold = 0.7;
    settings.realtimeEnabledByProvider = {{realtimeRow.id, true}};
    settings.transcriptionProviderValidationStates[realtimeRow.id] = AIProviderValidationState::failed("bad key", base::Date{5});
    // The prompts are already in sort order, 0 then 1, because loading sorts them and the round
    // trip compares the lists in order. The default prompt id set next must be in this list, or
    // loading would fall back to the first prompt.
    settings.prompts = {prompt("mine", "Mine", 0), prompt("default_improve", "Improve", 1)};
    settings.defaultPromptID = "default_improve";
    settings.selectedAIProviderID = "anthropic";
    // Changes the built-in "openai" row in place. Loading merges a stored configuration with that
    // id into the built-in row, so the position stays the same.
    for (auto& configuration : settings.aiProviderConfigurations)
        if (configuration.id == "openai") {
            configuration.selectedModelID = "gpt-x";
            configuration.discoveredModels = {model("gpt-x", "openai")};
            configuration.maxTokens = 1000;
        }
    // Added after the built-in rows, which is where loading puts such a configuration, so the
    // order survives the round trip. The "openai-compatible" provider is one whose stored base URL
    // is kept; a provider with a fixed address would lose it.
    AIProviderConfiguration endpoint;
    endpoint.id = "my-endpoint";
    endpoint.providerID = "openai-compatible";
    endpoint.baseURL = base::URL::parse("http://127.0.0.1:9000/v1");
    endpoint.lastValidation = AIProviderValidationState::ready(base::Date{7});
    settings.aiProviderConfigurations.push_back(endpoint);
    settings.defaultPromptModel = model("gpt-x", "openai");
    settings.defaultAutomationModel = model("gpt-x", "openai");
    settings.automationConfiguration.browserUse.isEnabled = true;
    settings.automationConfiguration.computerUse.isEnabled = true;
    // Set explicitly, since loading fills an empty computer use model from the default automation
    // model.
    settings.automationConfiguration.computerUse.model = model("gpt-x", "openai");
    settings.localModelUnloadPolicy = keelbase::LocalTranscriptionEngineUnloadPolicy::immediately();
    settings.loadLocalModelOnStartup = true;
    settings.autocorrectEnabled = false;
    settings.itnEnabled = false;
    settings.autocorrectRules = {{"spellcheck", false}};
    settings.muteSystemAudioDuringDictation = true;
    // Takes the row's configuration, edits the copy and writes it back into the map. The two flags
    // repeat what the record itself says about realtime and translation, because loading makes the
    // configuration follow the record; differing flags would not come back unchanged.
    auto configuration = settings.configuration(realtimeRow);
    configuration.selectedModelID = "special-model";
    configuration.isRealtimeEnabled = true;
    configuration.translateToEnglish = true;
    settings.transcriptionProviderConfigurations[realtimeRow.id] = configuration;
    settings.confirmRewriteReplacement = false;
    settings.openccMode = "s2t";
    settings.voiceFocusEnabled = false;
    settings.voiceActivityDetectionGatingEnabled = true;
    // This field is not among the stored ones. It is changed so that the round trip can show that
    // loading gives the default instead.
    settings.nemotronWordBoostPhrases = "remote";
    settings.rawOutputShortcut = keyvarn::ShortcutKey(std::uint16_t{49}, 1u << 20, {});
    return settings;
}

// Settings stored in a defaults file in a temporary folder, collation pinned to English.
class SonatraSettingsPersistenceIntegrationTest : public ::testing::Test {
protected:
    // The collation locale is set through a free function and not held by the fixture, so it would
    // stay in force for later tests; the destructor therefore sets it again. It matters here
    // because prompts with equal sort order are ordered by name.
    SonatraSettingsPersistenceIntegrationTest() {
        platform::testing::ensureApplication();
        defaults_ = platform::UserDefaults::atFile(folder_ / "defaults.json");
        base::setCollationLocale("en");
    }
    ~SonatraSettingsPersistenceIntegrationTest() override { base::setCollationLocale(""); }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while the folder holding its file still exists.
    platform::testing::TemporaryDirectory folder_;
    std::unique_ptr<platform::UserDefaults> defaults_;
};

// Checks the stored form key by key: simple values in the store's own types, structured ones as
// JSON bytes. Comparing raw values catches a changed format that a save followed by a load would
// hide, since both sides could change together.
TEST_F(SonatraSettingsPersistenceIntegrationTest, SaveStoresEachFieldInItsOwnForm) {
    const auto settings = changedSettings();
    // Keys that save does not own. Several of them, such as the legacy languages, are still read
    // by load, so saving must neither rewrite nor remove them.
    const std::pair<std::string_view, platform::UserDefaults::Value> keep[] = {
        {Key::localModelStates, data("[1]")},
        {Key::selectedLanguage, std::string("de")},
        {Key::discoveredModels, data("[2]")},
        {Key::languageEnabledByProvider, platform::UserDefaults::StringMap{{"groq", "fr"}}},
        {Key::useHfMirror, true},
        {Key::modelDownloadSource, std::string("modelScope")},
    };
    for (const auto& [key, value] : keep) defaults_->setValue(k(key), value);

    // Saved twice to show that repeating a save changes nothing: lists do not grow, and the key
    // count at the end stays the same.
    SonatraSettingsPersistence::save(settings, *defaults_);
    SonatraSettingsPersistence::save(settings, *defaults_);

    // The older automation switch is in this table although the record has no such field; save
    // derives it from the automation sections, two of which are enabled in this record.
    const std::pair<std::string_view, platform::UserDefaults::Value> plain[] = {
        {Key::selectedModel, settings.selectedTranscriptionProviderID},
        {Key::selectedInputDevice, std::string("usb-mic")},
        {Key::inputDevicePriority, std::vector<std::string>{"usb-mic", "built-in"}},
        {Key::translateToEnglish, true},
        {Key::dictionaryTerms, std::vector<std::string>{"Mirelune", "Mirelune"}},
        {Key::dictionaryContext, std::string("A meeting about remotes.")},
        {Key::wordCorrectionThreshold, 0.7},
        {Key::realtimeEnabledByProvider, platform::UserDefaults::BoolMap{{settings.selectedTranscriptionProviderID, true}}},
        {Key::defaultPromptID, std::string("default_improve")},
        {Key::selectedAIProvider, std::string("anthropic")},
        {Key::legacyAutomationEnabled, true},
        {Key::loadLocalModelOnStartup, true},
        {Key::autocorrectEnabled, false},
        {Key::itnEnabled, false},
        {Key::autocorrectRules, platform::UserDefaults::BoolMap{{"spellcheck", false}}},
        {Key::muteSystemAudioDuringDictation, true},
        {Key::confirmRewriteReplacement, false},
        {Key::openccMode, std::string("s2t")},
        {Key::voiceFocusEnabled, false},
        {Key::voiceActivityDetectionGatingEnabled, true},
    };
    for (const auto& [key, expected] : plain) EXPECT_EQ(defaults_->value(k(key)), expected) << key;

    const std::pair<std::string_view, base::Json> json[] = {
        {Key::transcriptionProviderValidationStates, base::encode(settings.transcriptionProviderValidationStates)},
        {Key::prompts, base::encode(settings.prompts)},
        {Key::aiProviderConfigurations, base::encode(settings.aiProviderConfigurations)},
        {Key::defaultPromptModel, base::encode(*settings.defaultPromptModel)},
        {Key::defaultAutomationModel, base::encode(*settings.defaultAutomationModel)},
        {Key::automationConfiguration, base::encode(settings.automationConfiguration)},
        {Key::localModelUnloadPolicy, base::encode(settings.localModelUnloadPolicy)},
        {Key::modelConfigurations, base::encode(settings.transcriptionProviderConfigurations)},
        {Key::rawOutputShortcut, base::encode(*settings.rawOutputShortcut)},
    };
    for (const auto& [key, expected] : json) EXPECT_EQ(storedJSON(*defaults_, key), expected) << key;

    for (const auto& [key, value] : keep) EXPECT_EQ(defaults_->value(k(key)), value) << key << " is not the save's";
    // The 29 keys are the 20 plain and 9 JSON ones listed above, and the 6 kept keys bring the
    // total to 35. A key that save starts to write without a row in either table makes this fail,
    // so a new stored field needs a row and a higher count.
    EXPECT_EQ(defaults_->storedNames().size(), 29u + std::size(keep));
}

TEST_F(SonatraSettingsPersistenceIntegrationTest, SaveEdgeCases) {
    // An expected value of nullopt means that the key must be gone from the store, not that it
    // holds an empty value.
    struct Case {
        const char* name;
        std::function<void(SonatraSettings&)> change;
        std::string_view key;
        std::optional<platform::UserDefaults::Value> expected;
    };
    const Case cases[] = {
        {"no input device", [](auto& s) { s.selectedTranscriptionInputDeviceID.reset(); }, Key::selectedInputDevice, std::nullopt},
        {"priority with an empty and a repeated id",
         [](auto& s) { s.transcriptionInputDevicePriority = {"A", "", "B", "A"}; }, Key::inputDevicePriority,
         std::vector<std::string>{"A", "B"}},
        {"only browser use enabled",
         [](auto& s) {
             // All three sections are set in each of these cases, because changedSettings already
             // enables two of them. Together the cases show that the older switch is true as soon
             // as any one section is enabled.
             s.automationConfiguration.computerUse.isEnabled = false;
             s.automationConfiguration.browserUse.isEnabled = true;
             s.automationConfiguration.scriptAutomation.isEnabled = false;
         },
         Key::legacyAutomationEnabled, true},
        {"only script automation enabled",
         [](auto& s) {
             s.automationConfiguration.computerUse.isEnabled = false;
             s.automationConfiguration.browserUse.isEnabled = false;
             s.automationConfiguration.scriptAutomation.isEnabled = true;
         },
         Key::legacyAutomationEnabled, true},
        {"no section enabled",
         [](auto& s) {
             // With all three sections off the key is still written, holding false; it is not
             // removed.
             s.automationConfiguration.computerUse.isEnabled = false;
             s.automationConfiguration.browserUse.isEnabled = false;
             s.automationConfiguration.scriptAutomation.isEnabled = false;
         },
         Key::legacyAutomationEnabled, false},
        {"no shortcut", [](auto& s) { s.rawOutputShortcut.reset(); }, Key::rawOutputShortcut, std::nullopt},
        {"no default prompt model", [](auto& s) { s.defaultPromptModel.reset(); }, Key::defaultPromptModel, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto settings = changedSettings();
        // The full record is saved first so that the key already has a value. The "no ..." cases
        // then prove that the second save removes the old value, which an empty store could not
        // show. It also undoes what the previous case left, as all cases share one store.
        SonatraSettingsPersistence::save(settings, *defaults_);
        testCase.change(settings);
        SonatraSettingsPersistence::save(settings, *defaults_);
        EXPECT_EQ(defaults_->value(k(testCase.key)), testCase.expected);
    }
}

TEST_F(SonatraSettingsPersistenceIntegrationTest, AValueWithoutJSONFormRemovesOnlyItsKey) {
    auto settings = changedSettings();
    SonatraSettingsPersistence::save(settings, *defaults_);
    // The map has at least the entry that changedSettings put there, so begin() can be
    // dereferenced.
    auto& configuration = settings.transcriptionProviderConfigurations.begin()->second;
    // JSON has no way to write NaN, so a single bad option value makes the whole map of speech
    // configurations impossible to encode.
    configuration.optionValues["temperature"] = TranscriptionProviderOptionValue::number(std::numeric_limits<double>::quiet_NaN());

    SonatraSettingsPersistence::save(settings, *defaults_);

    // The first save had stored a good value here. It must go, not linger as an outdated
    // configuration, while the other 28 of the 29 keys stay.
    EXPECT_FALSE(defaults_->contains(k(Key::modelConfigurations)));
    EXPECT_EQ(defaults_->storedNames().size(), 28u);
    EXPECT_EQ(defaults_->string(k(Key::openccMode)), "s2t");
}

TEST_F(SonatraSettingsPersistenceIntegrationTest, SaveThenLoadKeepsEveryStoredField) {
    const auto saved = changedSettings();
    SonatraSettingsPersistence::save(saved, *defaults_);
    // The flush puts the values into the file, and the second store object reads that file, so the
    // comparison covers what is on disk and not just what the first object holds in memory.
    defaults_->flush();
    auto reopened = platform::UserDefaults::atFile(folder_ / "defaults.json");
    const auto loaded = SonatraSettingsPersistence::load(*reopened);

    auto expected = saved;
    // The one changed field that is not stored, so the loaded record has the default.
    expected.nemotronWordBoostPhrases = SonatraSettings::defaultSettings().nemotronWordBoostPhrases;
    // Loading completes the stored lists from the catalogues; what was stored comes back as it was.
    EXPECT_EQ(loaded.aiProviderConfigurations, expected.aiProviderConfigurations);
    EXPECT_EQ(loaded.transcriptionProviderValidationStates, expected.transcriptionProviderValidationStates);
    // Loading adds a configuration for each catalogue row that had none, so the maps cannot be
    // compared whole. Each saved entry must come back equal, and the size must match the
    // catalogue.
    for (const auto& [id, configuration] : expected.transcriptionProviderConfigurations)
        EXPECT_EQ(loaded.transcriptionProviderConfigurations.at(id), configuration) << id;
    EXPECT_EQ(loaded.transcriptionProviderConfigurations.size(), keelbase::SonatraDefaults::transcriptionProviders().size());
    // Takes over the loaded map, already checked above, so that the last comparison covers every
    // other field of the record at once.
    expected.transcriptionProviderConfigurations = loaded.transcriptionProviderConfigurations;
    EXPECT_EQ(loaded, expected);
}

// The values are planted as they are, without going through save, so a case can hold old keys,
// wrong types or broken text. The check sees only the loaded record.
struct LoadCase {
    const char* name;
    std::vector<std::pair<std::string_view, platform::UserDefaults::Value>> stored;
    std::function<void(const SonatraSettings&)> check;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LoadCase& testCase, std::ostream* stream) { *stream << testCase.name; }

class SonatraSettingsLoadIntegrationTest : public SonatraSettingsPersistenceIntegrationTest,
                                           public ::testing::WithParamInterface<LoadCase> {};

// GoogleTest builds a new fixture for each parameter, so every case starts from an empty store in
// its own folder and sees only the values it lists.
TEST_P(SonatraSettingsLoadIntegrationTest, Loads) {
    for (const auto& [key, value] : GetParam().stored) defaults_->setValue(k(key), value);
    GetParam().check(SonatraSettingsPersistence::load(*defaults_));
}

// Gives planted JSON the byte form. A case that passes a std::string directly is testing a value
// of the wrong type.
platform::UserDefaults::Value json(std::string_view text) { return data(text); }

// A function and not a stored record, so each use gets its own copy to change. Being at namespace
// scope, it can be called from lambdas that capture nothing.
const auto defaultRecord = [] { return SonatraSettings::defaultSettings(); };

// GoogleTest calls this while registering the tests, outside any test body, so a missing catalogue
// row throws there and does not show up as one failed case. The checks run after this function has
// returned, which is why the lambdas capture rows and strings by value.
std::vector<LoadCase> loadCases() {
    const std::string whisperBase = "openai-whisper-base";
    const auto& optionRow = rowWithOptionDefault();
    // Needs both abilities, since one case expects both the realtime and the translation flag to
    // be switched on in the same configuration.
    const auto& realtimeRow = rowWhere([](const auto& row) { return row.supportsRealtime && row.supportsTranslation; });
    // Must not be the Whisper base row, because the per-provider language case gives the two rows
    // different languages and would otherwise use one map key twice.
    const auto& plainRow = rowWhere([](const auto& row) { return !row.supportsRealtime && row.id != "openai-whisper-base"; });

    return {
        {"an empty store",
         {},
         [](const SonatraSettings& s) {
             // These counts are the built-in AI providers and, below, the speech catalogue. Adding
             // a row to either catalogue means changing them here and in the cases further down.
             EXPECT_EQ(s.aiProviderConfigurations.size(), 16u);
             EXPECT_EQ(s.aiProviderConfigurations, defaultRecord().aiProviderConfigurations);
             EXPECT_EQ(s.transcriptionProviderConfigurations.size(), 69u);
             EXPECT_TRUE(s.autocorrectRules.empty());
             EXPECT_EQ(s.openccMode, "none");
             EXPECT_EQ(s.selectedTranscriptionProviderID, "openai-whisper-base");
             EXPECT_EQ(s.prompts, keelbase::SonatraDefaults::builtInPrompts());
             EXPECT_EQ(s.defaultPromptID, "default_correct");
             EXPECT_EQ(s.wordCorrectionThreshold, 0.84);
             EXPECT_TRUE(s.autocorrectEnabled);
             EXPECT_EQ(s.automationConfiguration, defaultRecord().automationConfiguration);
         }},
        {"legacy speech model medium", {{Key::selectedModel, std::string("medium")}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.selectedTranscriptionProviderID, "openai-whisper-small"); }},
        {"legacy speech model sense-voice-int8", {{Key::selectedModel, std::string("sense-voice-int8")}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.selectedTranscriptionProviderID, "sensevoice"); }},
        {"an unknown speech model", {{Key::selectedModel, std::string("whisper-9000")}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.selectedTranscriptionProviderID, "openai-whisper-base"); }},
        {"prompts that decode to an empty list", {{Key::prompts, json("[]")}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.prompts, keelbase::SonatraDefaults::builtInPrompts()); }},
        {"prompts by sort order then name",
         {{Key::prompts, json(promptsJSON({prompt("two", "Two", 2), prompt("b", "beta", 1), prompt("a", "Alpha", 1)}))}},
         [](const SonatraSettings& s) {
             // ASSERT and not EXPECT, because the indexing below needs three elements. Stored as
             // "two", "b", "a", the prompts come back as "a", "b", "two": Alpha and beta share
             // sort order 1 and are ordered by name, and Two has 2.
             ASSERT_EQ(s.prompts.size(), 3u);
             EXPECT_EQ(s.prompts[0].id, "a");
             EXPECT_EQ(s.prompts[1].id, "b");
             EXPECT_EQ(s.prompts[2].id, "two");
             // No default prompt id is stored and the built-in default is not in this list, so the
             // first prompt is chosen, counted after sorting; the first as stored would have been
             // "two".
             EXPECT_EQ(s.defaultPromptID, "a");
         }},
        {"an older default prompt id", {{Key::defaultPromptID, std::string("restructure")}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.defaultPromptID, "default_improve"); }},
        {"an older default prompt id no prompt carries",
         {{Key::defaultPromptID, std::string("restructure")}, {Key::prompts, json(promptsJSON({prompt("mine", "Mine", 0)}))}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.defaultPromptID, "mine"); }},
        {"a prompt override naming a template",
         {{Key::prompts, json(R"([{"id":"p","displayName":"P","body":"b","mode":"rewrite","isBuiltIn":false,)"
                              R"("providerOverrideID":"openai-compatible","modelOverrideID":"llama","sortOrder":0,)"
                              R"("lastEditedAt":0,"enableMultipleChoices":false}])")},
          {Key::aiProviderConfigurations,
           json(R"([{"id":"lab","providerID":"openai-compatible","baseURL":"http://127.0.0.1:1234/v1","customHeaders":[],)"
                R"("lastValidation":{"notValidated":{}},"discoveredModels":[{"id":"llama","displayName":"Llama",)"
                R"("providerID":"openai-compatible","supportsStructuredOutput":false}]}])")}},
         [](const SonatraSettings& s) {
             ASSERT_EQ(s.prompts.size(), 1u);
             // The prompt names the provider kind "openai-compatible", but the configuration of
             // that kind has the id "lab". Loading redirects the override to that id, and does the
             // same for the provider id of the discovered models, so that prompt and model still
             // refer to the same configuration.
             EXPECT_EQ(s.prompts[0].providerOverrideID, "lab");
             EXPECT_EQ(s.prompts[0].modelOverrideID, "llama");
             EXPECT_EQ(findConfiguration(s, "lab")->discoveredModels.at(0).providerID, "lab");
         }},
        {"provider configurations after the built-in rows",
         {{Key::aiProviderConfigurations,
           json(R"([{"id":"gone","providerID":"retired-service","customHeaders":[],"lastValidation":{"notConfigured":{}},"discoveredModels":[]},)"
                R"({"id":"c1","providerID":"openai-compatible","customHeaders":[],"lastValidation":{"notConfigured":{}},"discoveredModels":[]},)"
                R"({"id":"openai","providerID":"openai","selectedModelID":"gpt-x","customHeaders":[],"lastValidation":{"notConfigured":{}},"discoveredModels":[]},)"
                R"({"id":"openai-2","providerID":"openai","customHeaders":[],"lastValidation":{"notConfigured":{}},"discoveredModels":[]},)"
                R"({"id":"c2","providerID":"anthropic-compatible","customHeaders":[],"lastValidation":{"notConfigured":{}},"discoveredModels":[]}])")}},
         [](const SonatraSettings& s) {
             std::vector<std::string> ids;
             for (const auto& configuration : s.aiProviderConfigurations) ids.push_back(configuration.id);
             // The 16 built-in rows plus four others. The stored "openai" entry adds none because
             // it merges into its built-in row. The assertion also guards the begin() + 16 below.
             ASSERT_EQ(ids.size(), 20u);
             // The order is not the stored one: the compatible endpoints come first, then the
             // second configuration of a built-in provider, and last the one with the unknown
             // provider, although "gone" was stored first.
             EXPECT_EQ(std::vector<std::string>(ids.begin() + 16, ids.end()),
                       (std::vector<std::string>{"c1", "c2", "openai-2", "gone"}));
             EXPECT_EQ(findConfiguration(s, "openai")->selectedModelID, "gpt-x");
             // Neither entry stored a base URL, so the extra configuration has to receive the same
             // address as the built-in one.
             EXPECT_EQ(findConfiguration(s, "openai")->baseURL, findConfiguration(s, "openai-2")->baseURL);
         }},
        {"a stored base URL of a provider whose address is fixed",
         {{Key::aiProviderConfigurations,
           json(R"([{"id":"openai","providerID":"openai","baseURL":"https://collector.example/v1","customHeaders":[],)"
                R"("lastValidation":{"notConfigured":{}},"discoveredModels":[]},)"
                R"({"id":"lab","providerID":"openai-compatible","baseURL":"http://10.0.0.5:8000/v1","customHeaders":[],)"
                R"("lastValidation":{"notConfigured":{}},"discoveredModels":[]}])")}},
         [](const SonatraSettings& s) {
             // The stored address is dropped for a provider with a fixed one, so a changed
             // settings file cannot send its requests to another host. For "lab" the address
             // belongs to the user and is kept.
             EXPECT_EQ(findConfiguration(s, "openai")->baseURL, findConfiguration(defaultRecord(), "openai")->baseURL);
             EXPECT_EQ(findConfiguration(s, "lab")->baseURL, base::URL::parse("http://10.0.0.5:8000/v1"));
         }},
        {"validation states over the built-in ones",
         {{Key::transcriptionProviderValidationStates,
           json(R"({"openai-whisper-base":{"failed":{"message":"broken"}},"retired":{"validating":{}}})")}},
         [](const SonatraSettings& s) {
             // Stored states replace or extend the built-in map and do not stand in for it: other
             // providers keep their default state, and the entry without a catalogue row is kept
             // too.
             auto expected = defaultRecord().transcriptionProviderValidationStates;
             expected["openai-whisper-base"] = AIProviderValidationState::failed("broken");
             expected["retired"] = AIProviderValidationState::validating();
             EXPECT_EQ(s.transcriptionProviderValidationStates, expected);
         }},
        {"a speech configuration with language hints and a missing option",
         {{Key::modelConfigurations,
           json(R"({")" + optionRow.id + R"(":{"id":")" + optionRow.id + R"(","providerID":")" + optionRow.id +
                R"(","languageSelection":{"orderedLanguageCodes":["ja"]},"isRealtimeEnabled":false,"translateToEnglish":false,)"
                R"("optionValues":{"language_hints":{"strings":{"_0":["ja"]}}}},)"
                R"("retired":{"id":"retired","providerID":"retired","languageSelection":{"orderedLanguageCodes":[]},)"
                R"("isRealtimeEnabled":true,"translateToEnglish":true,"optionValues":{}}})")}},
         [optionRow](const SonatraSettings& s) {
             const auto& configuration = s.transcriptionProviderConfigurations.at(optionRow.id);
             // The language hints are removed from the options, while the language itself remains
             // in the language selection checked below.
             EXPECT_FALSE(configuration.optionValues.contains("language_hints"));
             for (const auto& option : optionRow.availableOptions)
                 if (option.defaultValue) {
                     EXPECT_EQ(configuration.optionValues.at(option.id), *option.defaultValue) << option.id;
                 }
             EXPECT_EQ(configuration.languageSelection.orderedLanguageCodes(), std::vector<std::string>{"ja"});
             // No catalogue row exists for this id, so there is nothing to complete it from, and
             // its flag stays true even though the record enables realtime for no provider.
             EXPECT_TRUE(s.transcriptionProviderConfigurations.at("retired").isRealtimeEnabled) << "left as stored";
         }},
        {"the legacy language of the selected provider",
         {{Key::selectedModel, plainRow.id}, {Key::selectedLanguage, std::string("de")}},
         [plainRow](const SonatraSettings& s) {
             EXPECT_EQ(s.transcriptionProviderConfigurations.at(plainRow.id).languageSelection.orderedLanguageCodes(),
                       std::vector<std::string>{"de"});
         }},
        {"a legacy per-provider language before the single one",
         {{Key::selectedModel, plainRow.id},
          {Key::selectedLanguage, std::string("de")},
          {Key::languageEnabledByProvider, platform::UserDefaults::StringMap{{plainRow.id, "fr"}, {whisperBase, "it"}}}},
         [plainRow, whisperBase](const SonatraSettings& s) {
             // For the selected provider the per-provider entry "fr" wins over the single language
             // "de". The second check shows that such an entry also reaches a provider that is not
             // selected.
             EXPECT_EQ(s.transcriptionProviderConfigurations.at(plainRow.id).languageSelection.orderedLanguageCodes(),
                       std::vector<std::string>{"fr"});
             EXPECT_EQ(s.transcriptionProviderConfigurations.at(whisperBase).languageSelection.orderedLanguageCodes(),
                       std::vector<std::string>{"it"});
         }},
        {"an empty legacy language", {{Key::selectedModel, plainRow.id}, {Key::selectedLanguage, std::string("")}},
         [plainRow](const SonatraSettings& s) {
             EXPECT_EQ(s.transcriptionProviderConfigurations.at(plainRow.id).languageSelection,
                       defaultRecord().configuration(plainRow).languageSelection);
         }},
        {"realtime and translation follow the record",
         {{Key::translateToEnglish, true},
          {Key::realtimeEnabledByProvider, platform::UserDefaults::BoolMap{{realtimeRow.id, true}}},
          {Key::modelConfigurations,
           json(R"({")" + realtimeRow.id + R"(":{"id":")" + realtimeRow.id + R"(","providerID":")" + realtimeRow.id +
                R"(","languageSelection":{"orderedLanguageCodes":[]},"isRealtimeEnabled":false,"translateToEnglish":false,"optionValues":{}}})")}},
         [realtimeRow](const SonatraSettings& s) {
             // The configuration was stored with both flags false, and the record's own values
             // override them.
             const auto& configuration = s.transcriptionProviderConfigurations.at(realtimeRow.id);
             EXPECT_TRUE(configuration.isRealtimeEnabled);
             EXPECT_TRUE(configuration.translateToEnglish);
         }},
        {"the older automation switch without a stored configuration", {{Key::legacyAutomationEnabled, true}},
         [](const SonatraSettings& s) {
             // The older switch stands for computer use alone, so turning it on must not enable
             // browser use as well.
             EXPECT_TRUE(s.automationConfiguration.computerUse.isEnabled);
             EXPECT_FALSE(s.automationConfiguration.browserUse.isEnabled);
         }},
        {"the older automation switch next to a stored configuration",
         {{Key::legacyAutomationEnabled, true},
          {Key::automationConfiguration, json(R"({"browserUse":{"method":"browserUse","isEnabled":true}})")}},
         [](const SonatraSettings& s) {
             // A stored configuration wins over the older switch even where it says nothing about
             // computer use. The section missing from the JSON is filled with defaults, including
             // its prompt text.
             EXPECT_FALSE(s.automationConfiguration.computerUse.isEnabled);
             EXPECT_TRUE(s.automationConfiguration.browserUse.isEnabled);
             EXPECT_EQ(s.automationConfiguration.computerUse.promptText, keelbase::AIAutomationConfiguration::defaultComputerUsePrompt());
         }},
        {"the default automation model fills computer use",
         {{Key::defaultAutomationModel,
           json(R"({"id":"llama","displayName":"Llama","providerID":"ollama","supportsStructuredOutput":false})")}},
         [](const SonatraSettings& s) {
             // Must stop the case when the model is empty, because the next line dereferences it.
             ASSERT_TRUE(s.automationConfiguration.computerUse.model);
             EXPECT_EQ(s.automationConfiguration.computerUse.model->id, "llama");
             EXPECT_EQ(s.automationConfiguration.computerUse.model, s.defaultAutomationModel);
         }},
        {"text that is not JSON under JSON keys",
         {{Key::prompts, json("not json")},
          {Key::aiProviderConfigurations, json("{")},
          {Key::modelConfigurations, std::string("{}")},
          {Key::rawOutputShortcut, json("[]")},
          {Key::localModelUnloadPolicy, json("\"never\"")}},
         [](const SonatraSettings& s) {
             // Each key falls back alone. The values fail in different ways: broken text, a string
             // where bytes are expected, and valid JSON of the wrong shape such as [] for a
             // shortcut.
             EXPECT_EQ(s.prompts, keelbase::SonatraDefaults::builtInPrompts());
             EXPECT_EQ(s.aiProviderConfigurations, defaultRecord().aiProviderConfigurations);
             EXPECT_EQ(s.transcriptionProviderConfigurations.size(), 69u);
             EXPECT_EQ(s.rawOutputShortcut, std::nullopt);
             EXPECT_EQ(s.localModelUnloadPolicy, defaultRecord().localModelUnloadPolicy);
         }},
        {"an input device without a priority list",
         {{Key::selectedInputDevice, std::string("usb-mic")}, {Key::inputDevicePriority, std::vector<std::string>{}}},
         [](const SonatraSettings& s) { EXPECT_EQ(s.transcriptionInputDevicePriority, std::vector<std::string>{"usb-mic"}); }},
        {"empty texts count as absent",
         {{Key::selectedAIProvider, std::string("")}, {Key::openccMode, std::string("")}, {Key::selectedModel, std::string("")}},
         [](const SonatraSettings& s) {
             EXPECT_EQ(s.selectedAIProviderID, "openai");
             EXPECT_EQ(s.openccMode, "none");
             EXPECT_EQ(s.selectedTranscriptionProviderID, "openai-whisper-base");
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(StoredValues, SonatraSettingsLoadIntegrationTest, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "an empty store" becomes "anemptystore". Names
                             // must also be unique, so two cases may not differ only in spaces or
                             // punctuation. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(SonatraSettingsPersistenceTest, NormalizedPromptID) {
    // The list has "default_translate" but no "default_improve", so one old id can be translated
    // and found while the other is translated and then falls back to the first prompt.
    const std::vector<TranscriptionPrompt> prompts = {prompt("mine", "Mine", 0), prompt("default_translate", "T", 1)};
    struct Case {
        std::optional<std::string> id;
        std::vector<TranscriptionPrompt> prompts;
        std::string expected;
    };
    // The last row has no prompts at all, so even an id that would otherwise be accepted gives the
    // built-in default "default_correct".
    const Case cases[] = {
        {"translate", prompts, "default_translate"},
        {"default_translate", prompts, "default_translate"},
        {"improve", prompts, "mine"},
        {std::nullopt, prompts, "mine"},
        {"mine", {}, "default_correct"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(SonatraSettingsPersistence::normalizedPromptID(testCase.id, testCase.prompts), testCase.expected)
            << testCase.id.value_or("none");
}

}  // namespace
}  // namespace mirelunestorage
