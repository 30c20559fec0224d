/*
 * Exercises the facade that moves settings between a defaults store and a snapshot document. On
 * export the data runs from the store through captureSnapshot and encodeSnapshot to bytes; an
 * import goes back through decodeSnapshot and applySnapshot, and a reset clears the user's
 * settings together with the voice history. Each test gets its own store in memory and a clock
 * that stands still, so captures can be compared including their time. Tests that touch the data
 * folder also run on a temporary home. Registered defaults are shared by the whole process and
 * outlive a single test.
 */
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <mirelunestorage/ModelFavoritesStorage.h>
#include <mirelunestorage/Storage.h>
#include <mirelunestorage/StorageCategory.h>
#include <mirelunestorage/StorageDomain.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <keyvarn/ShortcutKey.h>

#include <base/JsonCoding.h>
#include <platform/Scheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;
using platform::testing::fixture;

using platform::testing::bytes;
std::string textOf(const base::Bytes& data) { return {data.begin(), data.end()}; }

// Reads the raw data by plain name, without a typed key, so a test sees the exact JSON text that
// was stored. nullopt means there is no data under the name, which is different from stored text
// that is empty.
std::optional<std::string> storedText(const Defaults& defaults, const std::string& name) {
    auto data = defaults.data(name);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

// Decodes through the facade and not directly, so a fixture that does not read ends the calling
// test with the facade's own error.
StorageSnapshot fixtureSnapshot(const char* name = "snapshot-full.json") { return Storage::decodeSnapshot(bytes(fixture(name))); }

// Builds the stored form of the provider configurations from pairs of id and provider id, in that
// order. The id names the instance and the provider id the template behind it; favourites may be
// stored under either. The remaining members get empty forms.
base::Bytes configurationsJSON(std::initializer_list<std::pair<const char*, const char*>> idAndProvider) {
    base::Json list = base::Json::array();
    for (const auto& [id, provider] : idAndProvider)
        list.push_back({{"id", id}, {"providerID", provider}, {"customHeaders", base::Json::array()},
                        {"lastValidation", {{"notConfigured", base::Json::object()}}}, {"discoveredModels", base::Json::array()}});
    return bytes(base::writeJson(list));
}

// Puts a manual clock in place of the shared scheduler while a test runs. The scheduler is held as
// a plain pointer into this object, so TearDown must clear it before clock_ is destroyed, or later
// code would use a dangling pointer.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Scheduler::setShared(&clock_); }
    void TearDown() override { platform::Scheduler::setShared(nullptr); }

    // Stands still unless a test moves it, which is why createdAt can be compared exactly.
    platform::testing::ManualScheduler clock_{base::Date{760000000}};
    std::unique_ptr<Defaults> defaults_ = platform::testing::inMemoryDefaults();
};

// The reset opens the history store in the data folder, so these run on a temporary home.
class StorageIntegrationTest : public StorageTest {
protected:
    // As a member it is set up before the test body starts and goes away only after TearDown, so
    // no step of a test sees the real home folder.
    platform::testing::ScopedHome home_;
};

TEST_F(StorageTest, CaptureFromAFreshStoreGivesTheKeyDefaults) {
    const auto snapshot = Storage::captureSnapshot(*defaults_);
    EXPECT_EQ(snapshot.schemaVersion, 3);
    EXPECT_EQ(snapshot.createdAt, base::Date{760000000});
    EXPECT_EQ(snapshot.app.appTheme, "system");
    EXPECT_FALSE(snapshot.app.tappelinToggleShortcutData);
    EXPECT_EQ(snapshot.keyboard.keyboardWidth, 720.0);
    EXPECT_FALSE(snapshot.keyboard.keyboardX);
    EXPECT_EQ(snapshot.overlay.overlayStyle, "siri");
    const auto& sonatra = snapshot.sonatra;
    // These three are optional in a document, but a capture fills them with the values in effect.
    // Applying this capture elsewhere therefore writes them, even though nobody chose them here.
    EXPECT_EQ(sonatra.voiceFocusEnabled, true);
    EXPECT_EQ(sonatra.voiceActivityDetectionGatingEnabled, false);
    EXPECT_EQ(sonatra.historyRetention, "never");
    // The values in effect on a profile that never wrote them.
    EXPECT_EQ(sonatra.wordCorrectionThreshold, 0.84);
    EXPECT_TRUE(sonatra.autocorrectEnabled);
    EXPECT_TRUE(sonatra.prompts.empty() && sonatra.aiProviderConfigurations.empty() && sonatra.modelConfigurations.empty() &&
                sonatra.transcriptionProviderValidationStates.empty());
    EXPECT_FALSE(sonatra.defaultPromptModel || sonatra.automationConfiguration || sonatra.localModelUnloadPolicy ||
                 sonatra.legacySelectedTranscriptionLanguage || sonatra.legacyLanguageEnabledByProvider);
    EXPECT_TRUE(snapshot.favorites.empty());
    EXPECT_FALSE(snapshot.bindings.profileBindingsData);
}

// A stored record that does not decode counts as empty and does not stop the capture. Applying
// that capture then replaces the unreadable data: collections become "{}" or "[]", and the key of
// an optional record is removed.
TEST_F(StorageTest, UndecodableStoredRecordsAreCapturedEmptyAndApplyAsEmptyForms) {
    struct Case {
        std::string key;
        std::optional<std::string> afterApply;  // stored JSON text after applying the capture; none: removed
    };
    const Case cases[] = {
        {"Mirelune_Transcription_ProviderValidationStates", "{}"},
        {"Mirelune_Transcription_Prompts", "[]"},
        {"Mirelune_AIProviders_Configurations", "[]"},
        {"Mirelune_AIProviders_DefaultPromptModel", std::nullopt},
        {"Mirelune_AIProviders_DefaultAutomationModel", std::nullopt},
        {"Mirelune_AIAutomation_Configuration", std::nullopt},
        {"Mirelune_Transcription_LocalModelUnloadPolicy", std::nullopt},
    };
    // These bytes already fail as JSON, while the list stored next parses but has the wrong shape.
    // Both must end as an empty record.
    for (const auto& c : cases) defaults_->setData(c.key, bytes(R"({"not": "this record")"));
    // Does not fit the table above, because applying fills the model configurations with a record
    // for every known provider and so leaves no empty form behind.
    defaults_->setData("Mirelune_Transcription_ModelConfigurations", bytes("[1, 2]"));

    const auto snapshot = Storage::captureSnapshot(*defaults_);
    EXPECT_TRUE(snapshot.sonatra.prompts.empty());
    EXPECT_TRUE(snapshot.sonatra.modelConfigurations.empty());
    EXPECT_FALSE(snapshot.sonatra.defaultPromptModel);

    Storage::applySnapshot(snapshot, *defaults_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(storedText(*defaults_, c.key), c.afterApply);
    }
}

TEST_F(StorageTest, ARecordThatCannotBeWrittenClearsItsKey) {
    Storage::applySnapshot(fixtureSnapshot(), *defaults_);
    // Makes sure the key is there to begin with; otherwise its absence at the end would prove
    // nothing.
    ASSERT_TRUE(defaults_->contains("Mirelune_Transcription_ModelConfigurations"));

    auto snapshot = fixtureSnapshot();
    // A single NaN deep inside one option is enough to make the whole map of model configurations
    // impossible to encode.
    snapshot.sonatra.modelConfigurations["soniox"].optionValues["speed"] = keelbase::TranscriptionProviderOptionValue::number(std::nan(""));
    Storage::applySnapshot(snapshot, *defaults_);
    // The key is cleared and not left alone, since the map from the first apply would not match
    // the snapshot just applied.
    EXPECT_FALSE(defaults_->contains("Mirelune_Transcription_ModelConfigurations"));
    // The failure stays with its own key: apply does not throw, and the prompts from the same
    // snapshot are still written.
    EXPECT_EQ(storedText(*defaults_, "Mirelune_Transcription_Prompts"), base::writeJson(base::encode(snapshot.sonatra.prompts)));
}

TEST_F(StorageTest, AbsentOptionalSwitchesKeepTheStoredChoice) {
    struct Case {
        const char* label;
        std::optional<bool> voiceFocus, gating;
        std::optional<std::string> retention;
        bool expectedVoiceFocus, expectedGating;
        std::string expectedRetention;
    };
    const Case cases[] = {
        {"absent in the document", std::nullopt, std::nullopt, std::nullopt, false, true, "oneDay"},
        {"present in the document", true, false, "oneMonth", true, false, "oneMonth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = platform::testing::inMemoryDefaults();
        // The stored values are the opposite of the key defaults, which are true, false and
        // "never". A member that fell back to its default would therefore show up just like one
        // that was overwritten.
        StorageKeys.transcriptionVoiceFocusEnabled.write(false, *defaults);
        StorageKeys.transcriptionVoiceActivityDetectionGatingEnabled.write(true, *defaults);
        StorageKeys.voiceOperationHistoryRetention.write("oneDay", *defaults);

        auto snapshot = fixtureSnapshot("snapshot-minimal.json");
        // Set on the decoded snapshot, so a case can make each member absent or present without a
        // document of its own.
        snapshot.sonatra.voiceFocusEnabled = c.voiceFocus;
        snapshot.sonatra.voiceActivityDetectionGatingEnabled = c.gating;
        snapshot.sonatra.historyRetention = c.retention;
        Storage::applySnapshot(snapshot, *defaults);

        EXPECT_EQ(StorageKeys.transcriptionVoiceFocusEnabled.read(*defaults), c.expectedVoiceFocus);
        EXPECT_EQ(StorageKeys.transcriptionVoiceActivityDetectionGatingEnabled.read(*defaults), c.expectedGating);
        EXPECT_EQ(StorageKeys.voiceOperationHistoryRetention.read(*defaults), c.expectedRetention);
    }
}

TEST_F(StorageTest, ApplyCompletesModelConfigurationsWithTheLegacyLanguages) {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    // The expected size of 70 further down rests on this number: 69 providers from the table and
    // one id from outside it.
    ASSERT_EQ(rows.size(), 69u);
    using Selection = std::vector<std::string>;
    using LegacyMap = std::map<std::string, std::string>;
    // "groq" is the selected model, "deepgram" is not; both detect the language by default.
    // "soniox" already has a configuration in the fixture, which a legacy value never changes.
    struct Case {
        // Also shown as the trace, so a failure names the case it belongs to.
        const char* label;
        std::optional<std::string> legacySelected;
        std::optional<LegacyMap> legacyByProvider;
        // Language codes expected after the import, in order. An empty list means that the
        // language is still detected.
        Selection groq, deepgram;
    };
    // In the fourth case "groq" has its own entry, so "fr" beats the general "de"; "deepgram"
    // takes "ja" although it is not selected, and the "it" for "soniox" is ignored. In the fifth
    // the entry for "groq" is empty but present, so "de" is not used and the list stays empty. An
    // underscore in a code becomes a hyphen, as in "zh_Hans" to "zh-Hans".
    const Case cases[] = {
        {"no legacy values", std::nullopt, std::nullopt, {}, {}},
        {"legacy language of the selected model", "de", std::nullopt, {"de"}, {}},
        {"legacy language written with an underscore", "zh_Hans", std::nullopt, {"zh-Hans"}, {}},
        {"per-provider entries win", "de", LegacyMap{{"groq", "fr"}, {"deepgram", "ja"}, {"soniox", "it"}}, {"fr"}, {"ja"}},
        {"an empty per-provider entry keeps the default and hides the fallback", "de", LegacyMap{{"groq", ""}}, {}, {}},
        {"an empty legacy selection", "", std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = platform::testing::inMemoryDefaults();
        auto snapshot = fixtureSnapshot();
        // The general legacy language goes only to the selected model, so this choice decides that
        // "groq" receives it and "deepgram" does not.
        snapshot.sonatra.selectedTranscriptionModel = "groq";
        snapshot.sonatra.legacySelectedTranscriptionLanguage = c.legacySelected;
        snapshot.sonatra.legacyLanguageEnabledByProvider = c.legacyByProvider;
        keelbase::TranscriptionModelConfiguration outside;
        // An id the provider table does not list, to show that an unknown record is neither
        // dropped nor changed.
        outside.id = outside.providerID = "retired-provider";
        snapshot.sonatra.modelConfigurations["retired-provider"] = outside;

        Storage::applySnapshot(snapshot, *defaults);

        auto stored = base::decode<std::map<std::string, keelbase::TranscriptionModelConfiguration>>(
            base::parseJson(*storedText(*defaults, "Mirelune_Transcription_ModelConfigurations")));
        // Size and ids are checked before the lookups below, because [] on this map would add an
        // empty record for a missing id and hide the loss.
        EXPECT_EQ(stored.size(), 70u);
        for (const auto& row : rows) EXPECT_TRUE(stored.contains(row.id)) << row.id;
        EXPECT_EQ(stored["retired-provider"], outside);
        // The order of the codes is compared too, and it holds in the case where a legacy value
        // names "soniox".
        EXPECT_EQ(stored["soniox"].languageSelection.orderedLanguageCodes(), (Selection{"de", "en"}));
        EXPECT_EQ(stored["groq"].languageSelection.orderedLanguageCodes(), c.groq);
        EXPECT_EQ(stored["deepgram"].languageSelection.orderedLanguageCodes(), c.deepgram);
    }
}

TEST_F(StorageTest, FavoritesFollowTheStoredConfigurations) {
    // "openai-2" is an instance of "openai"; "openai" also has a configuration of its own.
    StorageKeys.aiProviderConfigurations.write(configurationsJSON({{"openai-2", "openai"}, {"openai", "openai"}, {"solo", "ollama"}}),
                                                  *defaults_);
    ModelFavoritesStorage::defaultsKey("openai-2").write({"gpt-a"}, *defaults_);
    ModelFavoritesStorage::defaultsKey("openai").write({"gpt-b", "gpt-c"}, *defaults_);
    ModelFavoritesStorage::defaultsKey("solo").write({}, *defaults_);
    ModelFavoritesStorage::defaultsKey("unconfigured").write({"x"}, *defaults_);

    // Capture finds favourites through the stored configurations. "solo" is configured but its
    // list is empty, and "unconfigured" is named by no configuration, so neither appears in the
    // result.
    const auto captured = Storage::captureSnapshot(*defaults_).favorites;
    EXPECT_EQ(captured, (std::map<std::string, std::vector<std::string>>{{"openai-2", {"gpt-a"}}, {"openai", {"gpt-b", "gpt-c"}}}));

    // An import resets the lists its own configurations name, then writes every entry.
    auto snapshot = fixtureSnapshot();  // configures "ollama-2"
    // "ollama-2" belongs to a configuration of the fixture, while "nobody" belongs to none. Both
    // entries must be written, because an import does not filter favourites by configuration.
    snapshot.favorites = {{"ollama-2", {"llama3"}}, {"nobody", {"m"}}};
    // The imported "ollama-2" has "ollama" as its template, so this list is among those cleared.
    // No entry of the snapshot writes it again.
    ModelFavoritesStorage::defaultsKey("ollama").write({"stale"}, *defaults_);
    Storage::applySnapshot(snapshot, *defaults_);
    EXPECT_EQ(ModelFavoritesStorage::defaultsKey("ollama-2").read(*defaults_), std::vector<std::string>{"llama3"});
    EXPECT_EQ(ModelFavoritesStorage::defaultsKey("nobody").read(*defaults_), std::vector<std::string>{"m"});
    EXPECT_FALSE(defaults_->contains(ModelFavoritesStorage::key("ollama"))) << "template id of an imported configuration";
    EXPECT_EQ(ModelFavoritesStorage::defaultsKey("openai").read(*defaults_), (std::vector<std::string>{"gpt-b", "gpt-c"}))
        << "named only by the configurations the import replaced";
}

TEST_F(StorageIntegrationTest, ResetClearsFavoritesThroughTheConfigurationsStillStored) {
    // Only the instance has a configuration here. The list of "openai" can be found solely through
    // the provider id inside that record.
    StorageKeys.aiProviderConfigurations.write(configurationsJSON({{"openai-2", "openai"}}), *defaults_);
    ModelFavoritesStorage::defaultsKey("openai-2").write({"gpt-a"}, *defaults_);
    ModelFavoritesStorage::defaultsKey("openai").write({"gpt-b"}, *defaults_);
    ModelFavoritesStorage::defaultsKey("unconfigured").write({"x"}, *defaults_);

    // The order within the reset matters: the configurations lead to the favourites, so they must
    // be read before their own key is removed. A reset that removed them first would leave both
    // lists behind.
    Storage::resetUserModifiableState(*defaults_);

    EXPECT_FALSE(defaults_->contains(ModelFavoritesStorage::key("openai-2")));
    EXPECT_FALSE(defaults_->contains(ModelFavoritesStorage::key("openai")));
    // No configuration leads to this list, so the reset does not reach it.
    EXPECT_TRUE(defaults_->contains(ModelFavoritesStorage::key("unconfigured")));
    EXPECT_FALSE(defaults_->contains("Mirelune_AIProviders_Configurations"));
}

TEST_F(StorageTest, SchemaVersionIsNotChecked) {
    // One version below and one far above the 3 that a capture writes; both are decoded and
    // applied without complaint.
    for (std::int64_t version : {1, 99}) {
        SCOPED_TRACE(version);
        auto document = base::parseJson(fixture("snapshot-full.json"));
        document["schemaVersion"] = version;
        auto defaults = platform::testing::inMemoryDefaults();
        const auto snapshot = Storage::decodeSnapshot(bytes(base::writeJson(document)));
        EXPECT_EQ(snapshot.schemaVersion, version);
        Storage::applySnapshot(snapshot, *defaults);
        EXPECT_EQ(StorageKeys.appTheme.read(*defaults), "dark");
        // A capture stamps its own version and does not repeat the one of the document last
        // applied.
        EXPECT_EQ(Storage::captureSnapshot(*defaults).schemaVersion, 3);
    }
}

// Whatever goes wrong underneath, in the JSON parser, the decoder or the encoder, callers of the
// facade see one error type with a kind. An error of another type would not be caught below and
// would fail the test.
TEST_F(StorageTest, EncodingAndDecodingErrors) {
    struct Case {
        const char* label;
        std::function<void()> run;
        StorageSnapshotError::Kind kind;
        // The fixed start of the message. The reason follows it directly, so the message is this
        // prefix plus text().
        const char* prefix;
    };
    const Case cases[] = {
        {"bytes that are not JSON", [] { Storage::decodeSnapshot(bytes("not json {")); }, StorageSnapshotError::Kind::decodingFailed,
         "Failed to decode storage snapshot: "},
        {"an empty file", [] { Storage::decodeSnapshot({}); }, StorageSnapshotError::Kind::decodingFailed,
         "Failed to decode storage snapshot: "},
        {"a document of the wrong shape", [] { Storage::decodeSnapshot(bytes(R"({"schemaVersion": 3})")); },
         StorageSnapshotError::Kind::decodingFailed, "Failed to decode storage snapshot: "},
        {"a width that is not finite",
         [] {
             auto snapshot = fixtureSnapshot();
             // Changed after decoding, so that only the encoding step can fail in this case.
             snapshot.keyboard.keyboardWidth = std::nan("");
             Storage::encodeSnapshot(snapshot);
         },
         StorageSnapshotError::Kind::encodingFailed, "Failed to encode storage snapshot: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.run();
            ADD_FAILURE() << "expected an error";
        } catch (const StorageSnapshotError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_TRUE(error.message().starts_with(c.prefix)) << error.message();
            // An empty reason would still satisfy the two message checks, so it is ruled out here.
            EXPECT_FALSE(error.text().empty());
            EXPECT_EQ(error.message(), c.prefix + error.text());
        }
    }
}

TEST_F(StorageTest, ExportThenImportCarriesEverySetting) {
    // Starts from a filled store. From a fresh one, a setting lost on the way would still compare
    // equal through its default.
    Storage::applySnapshot(fixtureSnapshot(), *defaults_);
    const auto exported = Storage::encodeSnapshot(Storage::captureSnapshot(*defaults_));

    auto other = platform::testing::inMemoryDefaults();
    Storage::applySnapshot(Storage::decodeSnapshot(exported), *other);
    // The exported bytes carry no terminating zero, so the view is built with an explicit length.
    auto again = base::parseJson(std::string_view(reinterpret_cast<const char*>(exported.data()), exported.size()));
    auto recaptured = base::encode(Storage::captureSnapshot(*other));
    // The capture time is part of the comparison, which works because clock_ does not move between
    // the two captures. Keys are sorted first, since their order carries no meaning.
    EXPECT_EQ(platform::testing::withSortedKeys(recaptured), platform::testing::withSortedKeys(again));
    EXPECT_EQ(again["favorites"], base::parseJson(R"({"ollama-2": ["llama3", "qwen"]})"))
        << "favourites of providers without a configuration are not exported";
}

TEST_F(StorageIntegrationTest, ResetReturnsUserSettingsToTheirDefaultsAndKeepsTheRest) {
    Storage::applySnapshot(fixtureSnapshot(), *defaults_);
    const std::vector<std::string> kept = {
        "Mirelune_AvailableUpdateVersion", "Mirelune_KeyBindings", "Mirelune_OriginalActionsEnabled", "Mirelune_OverlayPosition",
        "Mirelune_OverlayStyleMigratedV2", "Mirelune_OverlayFontSize", "Mirelune_OverlayGlassMode", "Mirelune_SiriOverlayOriginX",
        "Mirelune_SiriOverlayOriginY", "Mirelune_Transcription_ModelDownloadSource", "Mirelune_Transcription_KeyboardPushToTalk",
        "Mirelune_VoiceOperationHistory_Enabled", "Mirelune_Transcription_RawOutputShortcut", "Mirelune_AIAutomation_Enabled"};
    // Written by plain name with a marker text, whatever type the key has. Whether an entry stays
    // depends on its name and not on its value.
    for (const auto& name : kept) defaults_->setString(name, "kept");
    const std::vector<std::string> cleared = {
        "Mirelune_Transcription_SelectedLanguage", "Mirelune_Transcription_LanguageEnabledByProvider",
        "Mirelune_Analytics_UsageCycleStartedAt", "Mirelune_Analytics_UsageLastFlushAt", "Mirelune_Analytics_ButtonPressCountsJSON",
        "Mirelune_Analytics_TrackpadInteractionCount", "Mirelune_Analytics_OutputWordCount", "Mirelune_Analytics_OutputWordsByDayJSON",
        "Mirelune_Analytics_SiriRemoteBoundReported", "Mirelune_Privacy_FullPrivacyModeEnabled",
        "Mirelune_Privacy_AnalyticsEventsEnabled", "Mirelune_Privacy_AnalyticsConsentCompleted"};
    // These get an entry of their own so that the reset has something to remove under each name.
    for (const auto& name : cleared) defaults_->setString(name, "cleared");

    Storage::resetUserModifiableState(*defaults_);

    // What stays: the keys outside the user's settings, and the favourites of "openai", which
    // the fixture imports although no configuration names it.
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(ModelFavoritesStorage::key("openai"));
    const auto after = defaults_->storedNames();
    // Compares the complete set of names left in the store, so it finds a user setting that
    // survived as well as a kept entry that was lost.
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), expected);
    // After a reset the store must look like one never used. The creation time matches because
    // both captures happen at the same reading of the clock.
    EXPECT_EQ(base::encode(Storage::captureSnapshot(*defaults_)), base::encode(Storage::captureSnapshot(*platform::testing::inMemoryDefaults())));
}

TEST_F(StorageIntegrationTest, ResetDeletesTheHistoryAndItsRecordings) {
    {
        // The history is closed at the end of this block, before the reset opens the same file.
        VoiceOperationHistoryStore store(StoragePaths::voiceOperationHistoryStoreURL(), *defaults_);
        // Must come before the recordings are written: an output stream does not create folders,
        // and its failure to open would go unnoticed here.
        VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        for (const char* name : {"one.wav", "two.wav"}) {
            keelbase::VoiceOperationHistoryEntry entry;
            entry.id = base::UUID::random();
            entry.createdAt = clock_.now();
            entry.originalTranscript = entry.finalText = "hello";
            entry.audioRecordingFilename = name;
            std::ofstream(*VoiceOperationHistoryStore::audioRecordingURL(name)) << "RIFF";
            store.append(entry);
        }
        // Without two entries at this point, the count of zero after the reset would mean nothing.
        ASSERT_EQ(store.totalCount(), 2);
    }
    // A reset that only followed the file names in the history entries would leave this file
    // behind.
    std::ofstream(StoragePaths::voiceOperationHistoryAudioDirectory() / "unlisted.wav") << "RIFF";

    Storage::resetUserModifiableState(*defaults_);

    // Opened anew after the reset, so the count comes from what is on disk and not from an object
    // that was filled earlier.
    VoiceOperationHistoryStore reopened(StoragePaths::voiceOperationHistoryStoreURL(), *defaults_);
    EXPECT_EQ(reopened.totalCount(), 0);
    const auto audio = StoragePaths::voiceOperationHistoryAudioDirectory();
    EXPECT_FALSE(std::filesystem::exists(audio / "one.wav"));
    EXPECT_FALSE(std::filesystem::exists(audio / "two.wav"));
    EXPECT_FALSE(std::filesystem::exists(audio / "unlisted.wav")) << "a recording no entry names goes too";
}

TEST_F(StorageIntegrationTest, ResetWithAHistoryThatCannotOpenStillResetsTheSettings) {
    // A plain file where the history folder belongs.
    const auto history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    // Creates only the folders above the history folder, which leaves its own name free for the
    // plain file.
    std::filesystem::create_directories(history.parent_path());
    std::ofstream(history) << "in the way";
    StorageKeys.appTheme.write("dark", *defaults_);

    // Must not throw. The history cannot be opened because its folder is a file, and the settings
    // have to be cleared all the same.
    Storage::resetUserModifiableState(*defaults_);
    EXPECT_FALSE(defaults_->contains("Mirelune_AppTheme"));
    // The file in the way is left where it is and not deleted to make room.
    EXPECT_TRUE(std::filesystem::is_regular_file(history));
}

// The toggle shortcut travels as Base64 of its own JSON text, which any tool can read back.
TEST_F(StorageIntegrationTest, ExportedShortcutDataIsTheShortcutJSONInBase64) {
    const keyvarn::ShortcutKey shortcut(std::uint16_t{49}, 1048576, keyvarn::SidedModifierFlags());
    const std::string shortcutJSON = base::writeJson(base::encode(shortcut));
    // The key stores the shortcut as the bytes of its JSON text, and the export encodes exactly
    // those bytes.
    StorageKeys.tappelinToggleShortcut.write(bytes(shortcutJSON), *defaults_);

    const auto exported = base::parseJson(textOf(Storage::encodeSnapshot(Storage::captureSnapshot(*defaults_))));
    const std::string encoded = exported["app"]["tappelinToggleShortcutData"].get<std::string>();
    const auto file = home_.path() / "shortcut.b64";
    std::ofstream(file) << encoded;

    std::string decoded;
    // Decodes with a separate program, so the test does not depend on the code that did the
    // encoding. An encoder and decoder that shared the same mistake would otherwise agree with
    // each other.
    FILE* pipe = popen(("base64 -d < '" + file.string() + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    // Each chunk is appended with the length actually read, so a short last chunk adds no leftover
    // bytes. The loop ends when fread returns 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) decoded.append(buffer, n);
    // Waits for the command and returns its exit status; anything but 0 means that the text was
    // not accepted as Base64.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(decoded, shortcutJSON);
    EXPECT_EQ(base::decode<keyvarn::ShortcutKey>(base::parseJson(decoded)), shortcut);
}

TEST_F(StorageIntegrationTest, FacadeNeverRegistersTheDownloadSourceDefault) {
    // Read and written by plain name only: a missing value must stay missing for its readers.
    const std::string name = "Mirelune_Transcription_ModelDownloadSource";
    // The registration domain is the process's: what an earlier use of the key registered comes back.
    struct Registration {
        std::string name;
        // Read from a store that is still empty, so it can only be a registered default, or
        // nothing if there was none.
        std::optional<Defaults::Value> value;
        // Runs at the end of the test even when a check fails, so tests that follow in the same
        // process find the registration as it was.
        ~Registration() {
            if (value) Defaults::registerDefault(name, *value);
        }
    } earlier{name, defaults_->value(name)};
    // Has to come after the earlier default was noted. Without this step a default registered by
    // another test would be found at the end, whatever the facade did.
    Defaults::unregisterDefaultForTesting(name);
    // Capture, apply and reset all run before the check, so a registration made by one of them is
    // noticed.
    Storage::applySnapshot(Storage::captureSnapshot(*defaults_), *defaults_);
    Storage::resetUserModifiableState(*defaults_);
    // The reset does not clear this name, so a value stored by apply would show up here just like
    // a registered default.
    EXPECT_EQ(defaults_->value(name), std::nullopt);
}

TEST(StorageDomainTest, RawValuesAreTheDocumentKeys) {
    // The order of the cases is fixed by this comparison as well as their number.
    EXPECT_EQ(base::allCases<StorageDomain>(), (std::vector<StorageDomain>{StorageDomain::app, StorageDomain::keyboard,
                                                                            StorageDomain::overlay, StorageDomain::sonatra,
                                                                            StorageDomain::bindings, StorageDomain::favorites}));
    const auto document = base::encode(fixtureSnapshot());
    for (auto domain : base::allCases<StorageDomain>()) EXPECT_TRUE(document.contains(base::rawValue(domain)));
    // Raw values are matched by exact case, so "Sonatra" is not the same as "sonatra".
    EXPECT_EQ(base::fromRawValue<StorageDomain>("Sonatra"), std::nullopt);
    EXPECT_EQ(base::decode<StorageCategory>(base::Json("systemState")), StorageCategory::systemState);
    // An unknown raw value gives nullopt from fromRawValue but an exception from decode, so a bad
    // category in a document cannot pass unnoticed.
    EXPECT_THROW(base::decode<StorageCategory>(base::Json("system")), base::DecodingError);
}

}  // namespace
}  // namespace mirelunestorage
