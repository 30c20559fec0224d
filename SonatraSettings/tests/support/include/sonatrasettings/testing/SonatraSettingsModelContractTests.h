/*
 * Checks the behaviour that any settings model must show, whatever harness supplies it. Each test
 * asks the harness for the model, plants entries or credentials behind the model's back, acts
 * through the model's own methods, and compares the state the model then reports. Asynchronous
 * calls go through platform::testing::run, while processEvents lets posted work and signals land
 * before an expectation looks at them. The helpers in the contract namespace build the planted
 * data, and the registration at the end names the tests an instantiation will run.
 */
#pragma once

// The behaviour every implementation of the two settings protocols owes the pages, as a typed
// suite. A test file instantiates it with a harness type:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Fake, SonatraSettingsModelContractTest, ::testing::Types<FakeModelHarness>);
//
// A harness is default-constructible on the main thread (an application object exists) and has
//   Model& model();                                  both protocols
//   void plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry>);
//                                                    stored as they are, with a recording file
//                                                    for every entry that names one
//   void plantCredential(const std::string& reference, const std::string& value);
//   std::optional<std::string> credential(const std::string& reference);
//   void failModelListing(const std::string& text);  the next model listing fails with the text
//   void holdInstalls();                              installs wait until they are cancelled
//   platform::UserDefaults& defaults();              the store the overlay values live in
//   std::filesystem::path defaultsFile();            its file

#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/StorageKeys.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Notifier.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace sonatrasettings::testing {

namespace contract {

// The age is taken back from the shared scheduler's clock, the clock the fake's retention cutoff
// also uses, so an age means the same on both sides. The recording file takes its name from the
// entry's random id, so no two entries share one. Without a recording name the fake refuses to
// play an entry.
inline keelbase::VoiceOperationHistoryEntry historyEntry(double ageSeconds, bool withRecording = true) {
    keelbase::VoiceOperationHistoryEntry entry;
    entry.id = base::UUID::random();
    entry.createdAt = platform::Scheduler::shared().now().addingSeconds(-ageSeconds);
    entry.originalTranscript = "entry aged " + std::to_string(static_cast<long long>(ageSeconds));
    entry.finalText = entry.originalTranscript;
    if (withRecording) entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
    return entry;
}

// Each entry is a second older than the one before, so the list is already newest first: a count
// of 3 gives ages of about 60, 61 and 62 seconds. Tests rely on this when they use entries[0] and
// entries[1] as known rows.
inline std::vector<keelbase::VoiceOperationHistoryEntry> historyEntries(int count, double firstAge = 60) {
    std::vector<keelbase::VoiceOperationHistoryEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back(historyEntry(firstAge + i));
    return entries;
}

// Waits until the model knows the stored credential: the program's model reads the keychain off
// the main thread, and a credential asked for the first time is reading until that lands.
template <class Model>
bool knowsCredential(Model& model, const std::string& providerID, const std::string& suffix) {
    // The state is asked for again on each poll. Processing events in between matters, because a
    // result read off the main thread can only arrive once the main loop runs.
    return platform::testing::eventually([&] { return model.transcriptionProviderCredentialState(providerID, suffix).isKnown(); },
                                         [] { platform::testing::processEvents(); });
}

// The first cloud speech provider of the catalogue with (or without) credential fields.
inline const keelbase::TranscriptionProviderDescriptor& cloudProvider(bool withFields) {
    // The inequality selects the wanted kind: with withFields true, a row matches when empty() is
    // false; with withFields false, when empty() is true. Rows without a cloud backend are passed
    // over.
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        const auto* cloud = row.backend.cloudProvider();
        if (cloud && cloud->credentialFields.empty() != withFields) return row;
    }
    // The function returns a reference, so there is nothing to hand back when no row matches;
    // throwing fails the test with a clear text.
    throw std::logic_error("the catalogue holds no such cloud provider");
}

// The older layout comes from the same function by folding the field into the id:
// reference("x.secret", "api-key") gives "provider.x.secret.api-key", while the current one is
// reference("x", "secret"), which gives "provider.x.secret".
inline std::string reference(const std::string& id, const std::string& suffix) { return "provider." + id + "." + suffix; }

}  // namespace contract

// GoogleTest builds a new fixture for each test, so each starts with a fresh harness and model.
// The harness is a member and is therefore constructed before SetUp() runs; a harness that needs
// the application object has to ensure it in its own constructor.
template <class Harness>
class SonatraSettingsModelContractTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }
    Harness harness;
};

// Declares the suite without its types. They arrive with the instantiation, so the bodies below
// may use only what the harness notes above promise.
TYPED_TEST_SUITE_P(SonatraSettingsModelContractTest);

TYPED_TEST_P(SonatraSettingsModelContractTest, LoadingMoreWithEverythingLoadedChangesNothing) {
    auto& model = this->harness.model();
    struct Case {
        int stored;
        std::vector<int> loadedAfterEachLoadMore;
    };
    // With 150 stored, the first page holds 100, the first load brings 150 and the second has
    // nothing to add. With 3 or 0 stored, the first page is already complete and even the first
    // load must leave the list alone.
    for (const Case& c : {Case{3, {3, 3}}, Case{150, {150, 150}}, Case{0, {0}}}) {
        this->harness.plantHistoryEntries(contract::historyEntries(c.stored));
        model.refreshVoiceOperationHistoryEntries();
        // The first page is capped at 100 entries, hence min(150, 100) = 100 and min(3, 100) = 3.
        ASSERT_EQ(model.voiceOperationHistoryEntries().size(), static_cast<std::size_t>(std::min(c.stored, 100)));
        for (int expected : c.loadedAfterEachLoadMore) {
            const auto before = model.voiceOperationHistoryEntries();
            model.loadMoreVoiceOperationHistoryEntries();
            const auto after = model.voiceOperationHistoryEntries();
            ASSERT_EQ(after.size(), static_cast<std::size_t>(expected)) << c.stored << " stored";
            // Contents are compared only when everything was loaded beforehand. For 150 stored,
            // the first load grows the list from 100 to 150, so equality is not expected there.
            if (before.size() == static_cast<std::size_t>(c.stored)) {
                EXPECT_EQ(after, before);
            }
        }
        EXPECT_EQ(model.voiceOperationHistoryEntriesTotalCount(), c.stored);
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, DeletingThePlayingEntryStopsPlaybackAndDeletingAnotherKeepsIt) {
    auto& model = this->harness.model();
    // Each round plants two new entries with new ids, so the outcome of the first deletion cannot
    // affect the second.
    for (bool deletePlaying : {true, false}) {
        const auto entries = contract::historyEntries(2);
        this->harness.plantHistoryEntries(entries);
        model.refreshVoiceOperationHistoryEntries();
        // This starts playback because historyEntries() gives each entry a recording name. The
        // assertion that follows keeps the test from passing merely because nothing ever played.
        model.toggleVoiceOperationHistoryAudio(entries[0].id);
        ASSERT_EQ(model.playingVoiceOperationHistoryEntryID(), entries[0].id);

        model.deleteVoiceOperationHistoryEntry(deletePlaying ? entries[0].id : entries[1].id);

        EXPECT_EQ(model.voiceOperationHistoryEntriesTotalCount(), 1);
        const std::optional<base::UUID> stillPlaying = deletePlaying ? std::nullopt : std::optional(entries[0].id);
        EXPECT_EQ(model.playingVoiceOperationHistoryEntryID(), stillPlaying) << (deletePlaying ? "the playing one" : "another");
        // Ends what the second round leaves playing; in the first round the deletion has already
        // stopped it.
        model.stopVoiceOperationHistoryAudio();
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, AssigningTheSameRetentionNeitherPrunesNorReloads) {
    using keelbase::VoiceOperationHistoryRetention;
    auto& model = this->harness.model();
    // Set before planting, so that the later assignment of one month really is a repeat, and so
    // that this first change has no planted entries to prune.
    model.setVoiceOperationHistoryRetention(VoiceOperationHistoryRetention::oneMonth);
    // 150 recent entries and 5 from two months ago, which the month's cutoff would remove.
    auto entries = contract::historyEntries(150);
    // 60 days of 24 × 3600 seconds is 5,184,000 seconds, well past a month's cutoff. The added i
    // keeps the five timestamps distinct.
    for (int i = 0; i < 5; ++i) entries.push_back(contract::historyEntry(60.0 * 24 * 3600 + i));
    this->harness.plantHistoryEntries(entries);
    model.refreshVoiceOperationHistoryEntries();
    // One further page completes the list: 100 + 55 = 155. That all 155 are there also shows that
    // neither planting nor refreshing pruned the old entries.
    model.loadMoreVoiceOperationHistoryEntries();
    ASSERT_EQ(model.voiceOperationHistoryEntries().size(), 155u);

    model.setVoiceOperationHistoryRetention(VoiceOperationHistoryRetention::oneMonth);

    EXPECT_EQ(model.voiceOperationHistoryEntriesTotalCount(), 155);
    EXPECT_EQ(model.voiceOperationHistoryEntries().size(), 155u) << "a reload would show the first page only";

    // A real change does both things the repeat must not do. It prunes the five old entries, 155 −
    // 5 = 150, and reloads, so the list falls back to the first 100.
    model.setVoiceOperationHistoryRetention(VoiceOperationHistoryRetention::oneWeek);
    EXPECT_EQ(model.voiceOperationHistoryEntriesTotalCount(), 150);
    EXPECT_EQ(model.voiceOperationHistoryEntries().size(), 100u);
}

// A change of a history member signals historyChanges() beside changes(); a change of anything
// else signals changes() alone, so the pages that show the history stay still through it.
TYPED_TEST_P(SonatraSettingsModelContractTest, OnlyHistoryChangesSignalTheHistoryNotifier) {
    SonatraSettingsModelProtocol& model = this->harness.model();
    const auto entries = contract::historyEntries(3);
    this->harness.plantHistoryEntries(entries);
    model.refreshVoiceOperationHistoryEntries();
    int history = 0;
    int all = 0;
    // Serves as the context of both connections and is declared after the counters. It is
    // destroyed before them, which disconnects the lambdas while the integers they write to still
    // exist.
    QObject counting;
    QObject::connect(&model.historyChanges(), &platform::ui::Notifier::changed, &counting, [&history] { ++history; });
    QObject::connect(&model.changes(), &platform::ui::Notifier::changed, &counting, [&all] { ++all; });
    struct Case {
        const char* name;
        std::function<void()> change;
        bool isHistory;
    };
    // The cases run in order on one model and build on each other: playback has to start before
    // its end can be a change, and clearing comes last because the deletion still needs
    // entries[1]. The retention case needs a model that does not start out at one month, since a
    // repeated value signals nothing.
    const Case cases[] = {
        {"a reload that finds a new entry",
         [&] {
             auto more = entries;
             more.push_back(contract::historyEntry(10));
             this->harness.plantHistoryEntries(more);
             model.refreshVoiceOperationHistoryEntries();
         },
         true},
        {"playback", [&] { model.toggleVoiceOperationHistoryAudio(entries[0].id); }, true},
        {"its end", [&] { model.stopVoiceOperationHistoryAudio(); }, true},
        {"another retention", [&] { model.setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention::oneMonth); }, true},
        {"a deletion", [&] { model.deleteVoiceOperationHistoryEntry(entries[1].id); }, true},
        {"clearing", [&] { model.clearAllVoiceOperationHistory(); }, true},
        {"a setting",
         [&] {
             auto settings = model.sonatraSettings();
             settings.autocorrectEnabled = !settings.autocorrectEnabled;
             model.setSonatraSettings(settings);
         },
         false},
    };
    for (const Case& c : cases) {
        // Zeroed before each change, so signals from planting or from the previous case are not
        // counted.
        history = all = 0;
        c.change();
        platform::testing::processEvents();
        // Only the presence of a signal is checked, not the number, because one change may notify
        // several times; the first case both plants and refreshes.
        EXPECT_GE(all, 1) << c.name;
        EXPECT_EQ(history > 0, c.isHistory) << c.name;
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, StoredCredentialsReadTrimmedFromTheCurrentThenTheOlderReference) {
    auto& model = this->harness.model();
    const std::string id = contract::cloudProvider(true).id;
    struct Case {
        const char* name;
        std::optional<std::string> current, older;
        std::optional<std::string> expected;
    };
    // A blank value counts as not stored, so the search goes on to the older reference: "   " with
    // an older " old-2 " gives "old-2". A usable current value wins, and surrounding whitespace is
    // dropped: "  app-1 \n" gives "app-1" although "old" is stored too.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt},
        {"blank current", std::string(" \n\t "), std::nullopt, std::nullopt},
        {"blank both", std::string(" "), std::string("\n"), std::nullopt},
        {"current", std::string("  app-1 \n"), std::string("old"), std::string("app-1")},
        {"blank current, older", std::string("   "), std::string(" old-2 "), std::string("old-2")},
        {"only older", std::nullopt, std::string("old-3"), std::string("old-3")},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A suffix of its own for each case, field0, field1 and so on, keeps values planted by
        // earlier cases from answering a later one.
        const std::string suffix = "field" + std::to_string(index++);
        if (c.current) this->harness.plantCredential(contract::reference(id, suffix), *c.current);
        if (c.older) this->harness.plantCredential(contract::reference(id + "." + suffix, "api-key"), *c.older);
        // Must come before the reads below: while a credential is still being read the model
        // reports no value, which would look the same as nothing stored.
        ASSERT_TRUE(contract::knowsCredential(model, id, suffix)) << c.name;
        EXPECT_EQ(model.storedTranscriptionProviderCredential(id, suffix), c.expected) << c.name;
        EXPECT_EQ(model.hasStoredTranscriptionProviderCredential(id, suffix), c.expected.has_value()) << c.name;
    }
}

// Reading falls back to the older reference but does not move anything; the save does. Afterwards
// the value has to stand under the current reference alone, or a later deletion could bring the
// old copy back into view.
TYPED_TEST_P(SonatraSettingsModelContractTest, SavingACredentialFoundUnderTheOlderReferenceMovesIt) {
    auto& model = this->harness.model();
    const std::string id = contract::cloudProvider(true).id;
    const std::string older = contract::reference(id + ".secret", "api-key");
    this->harness.plantCredential(older, "legacy-value");
    ASSERT_TRUE(contract::knowsCredential(model, id, "secret"));
    const auto value = model.storedTranscriptionProviderCredential(id, "secret");
    // A fatal assertion, because the value is dereferenced in the next step and an empty optional
    // must not get that far.
    ASSERT_EQ(value, "legacy-value");

    platform::testing::run(model.saveTranscriptionProviderCredential(*value, id, "secret"));

    EXPECT_EQ(this->harness.credential(contract::reference(id, "secret")), "legacy-value");
    EXPECT_EQ(this->harness.credential(older), std::nullopt);
    EXPECT_EQ(model.storedTranscriptionProviderCredential(id, "secret"), "legacy-value");
}

TYPED_TEST_P(SonatraSettingsModelContractTest, ABlankAPIKeyRemovesTheKeyAndMarksTheProviderNotConfigured) {
    using keelbase::AIProviderValidationState;
    auto& model = this->harness.model();
    const std::string id = contract::cloudProvider(false).id;
    for (const std::string key : {"", "  \n "}) {
        this->harness.plantCredential(contract::reference(id, "api-key"), "sk-stored");
        // Saving a usable key first puts the provider into notValidated, so the later step to
        // notConfigured is a visible change and not a state left from the round before.
        platform::testing::run(model.saveTranscriptionProviderAPIKey("sk-new", id));
        EXPECT_EQ(model.sonatraSettings().transcriptionProviderValidationStates.at(id), AIProviderValidationState::notValidated());

        platform::testing::run(model.saveTranscriptionProviderAPIKey(key, id));

        EXPECT_EQ(this->harness.credential(contract::reference(id, "api-key")), std::nullopt);
        EXPECT_FALSE(model.hasStoredTranscriptionProviderCredential(id, "api-key"));
        EXPECT_EQ(model.sonatraSettings().transcriptionProviderValidationStates.at(id), AIProviderValidationState::notConfigured());
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, AFailedModelRefreshRecordsAMaskedFailureAndStillThrows) {
    auto& model = this->harness.model();
    auto settings = model.sonatraSettings();
    keelbase::AIProviderConfiguration configuration;
    // The configuration's id differs from its provider id on purpose of the check: the key and the
    // refresh both go by the configuration's id.
    configuration.id = "contract-openai";
    configuration.providerID = "openai";
    settings.aiProviderConfigurations.push_back(configuration);
    model.setSonatraSettings(settings);
    const std::string key = "sk-contract-7f3a9c";
    // The key must be stored before the listing fails, because masking works by looking for stored
    // values in the error text.
    this->harness.plantCredential(contract::reference(configuration.id, "api-key"), key);
    this->harness.failModelListing("401 Unauthorized: the key " + key + " was rejected");

    std::string thrown;
    try {
        platform::testing::run(model.refreshAIProviderModels(configuration.id));
    } catch (const base::Error& error) {
        thrown = error.message();
    }

    // Stays empty if the refresh returned normally, so this is the check that something was thrown
    // at all.
    EXPECT_FALSE(thrown.empty()) << "the failure reaches the caller";
    EXPECT_EQ(thrown.find(key), std::string::npos) << thrown;
    const auto stored = keelbase::configuration(model.sonatraSettings().aiProviderConfigurations, configuration.id);
    ASSERT_TRUE(stored);
    // get_if gives null when the state holds another alternative, so the fatal assertion below has
    // to precede any use of the pointer.
    const auto* failed = std::get_if<keelbase::AIProviderValidationState::Failed>(&stored->lastValidation.value);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->message.empty());
    EXPECT_EQ(failed->message.find(key), std::string::npos) << failed->message;
    EXPECT_TRUE(failed->lastCheckedAt.has_value());
}

TYPED_TEST_P(SonatraSettingsModelContractTest, VoiceFocusAndSpeechGatingFollowTheirSwitchesAtOnce) {
    auto& model = this->harness.model();
    // Going on, off and on again covers both directions of each switch. The gating flag is given
    // the opposite value, so a model that mixed up the two switches would fail in each round.
    for (bool enabled : {true, false, true}) {
        auto settings = model.sonatraSettings();
        settings.voiceFocusEnabled = enabled;
        settings.voiceActivityDetectionGatingEnabled = !enabled;
        model.setSonatraSettings(settings);
        EXPECT_EQ(platform::testing::run(model.voiceFocusModelStatus()),
                  enabled ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled());
        EXPECT_EQ(platform::testing::run(model.vadModelStatus()),
                  enabled ? keelbase::VADModelStatus::disabled() : keelbase::VADModelStatus::ready());
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, ACancelledInstallThrowsCancellationNotAFailure) {
    auto& model = this->harness.model();
    std::string modelID;
    // Takes the first local model that supports a managed download, so the test depends on the
    // catalogue holding one but not on its id.
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (const auto* local = row.backend.localModel(); local && local->supportsManagedDownload()) {
            modelID = local->id;
            break;
        }
    }
    ASSERT_FALSE(modelID.empty());
    // Has to precede the install. The fake looks at the hold flag when the call begins, and an
    // install that ran straight through would leave nothing to cancel.
    this->harness.holdInstalls();
    auto install = model.installLocalTranscriptionModel(modelID);
    platform::testing::processEvents();
    model.cancelLocalTranscriptionModelInstall(modelID);

    // The task is moved into run() because it is waited for once and not used again.
    EXPECT_THROW(platform::testing::run(std::move(install)), base::CancellationError);
    const auto states = model.localTranscriptionModelStates();
    // A model may drop the state or keep one; if it keeps one, that must look like a model never
    // downloaded, with no error text for a page to show.
    if (const auto state = states.find(modelID); state != states.end()) {
        EXPECT_FALSE(state->second.isDownloading);
        EXPECT_FALSE(state->second.isDownloaded);
        EXPECT_EQ(state->second.lastError, std::nullopt);
    }
}

TYPED_TEST_P(SonatraSettingsModelContractTest, TheNineOverlayValuesPersistUnderTheirKeysWithTheirDefaults) {
    using mirelunestorage::StorageKeys;
    auto& model = this->harness.model();
    // Read before anything is written, so these are the defaults of an empty store.
    EXPECT_EQ(model.overlayStyle(), "siri");
    EXPECT_FALSE(model.overlayOnAllScreens());
    EXPECT_TRUE(model.overlaySoundEffectsEnabled());
    EXPECT_TRUE(model.showOverlayPromptName());
    EXPECT_FALSE(model.showOverlayMicrophoneName());
    EXPECT_EQ(model.transcriptionFontSize(), 10);
    EXPECT_EQ(model.panelFontSize(), 13);
    EXPECT_EQ(model.overlayFontName(), "System");
    EXPECT_TRUE(model.overlayLiquidGradientEnabled());

    // Each new value differs from the default checked above, for example 14.5 against 10. A setter
    // that wrote nothing would read back as the default and be caught.
    model.setOverlayStyle("dynamicIsland");
    model.setOverlayOnAllScreens(true);
    model.setOverlaySoundEffectsEnabled(false);
    model.setShowOverlayPromptName(false);
    model.setShowOverlayMicrophoneName(true);
    model.setTranscriptionFontSize(14.5);
    model.setPanelFontSize(17);
    model.setOverlayFontName("DejaVu Sans");
    model.setOverlayLiquidGradientEnabled(false);
    // The checks below open the file again and do not ask the model, so pending writes have to
    // reach the disk first.
    ASSERT_TRUE(this->harness.defaults().flush());

    const auto stored = platform::UserDefaults::atFile(this->harness.defaultsFile());
    EXPECT_EQ(StorageKeys.overlayStyle.read(*stored), "dynamicIsland");
    EXPECT_TRUE(StorageKeys.overlayOnAllScreens.read(*stored));
    EXPECT_FALSE(StorageKeys.overlaySoundEffectsEnabled.read(*stored));
    EXPECT_FALSE(StorageKeys.showOverlayPromptName.read(*stored));
    EXPECT_TRUE(StorageKeys.showOverlayMicrophoneName.read(*stored));
    EXPECT_EQ(StorageKeys.transcriptionFontSize.read(*stored), 14.5);
    EXPECT_EQ(StorageKeys.panelFontSize.read(*stored), 17);
    EXPECT_EQ(StorageKeys.overlayFontName.read(*stored), "DejaVu Sans");
    EXPECT_FALSE(StorageKeys.overlayLiquidGradientEnabled.read(*stored));
    // The key names are spelled out because the reads above go through StorageKeys, the same names
    // the fake writes with; a renamed key would pass them and still lose the values users have
    // stored.
    for (const char* name : {"Mirelune_OverlayStyle", "Mirelune_OverlayOnAllScreens", "Mirelune_OverlaySoundEffectsEnabled",
                             "Mirelune_ShowOverlayPromptName", "Mirelune_ShowOverlayMicrophoneName", "Mirelune_TranscriptionFontSize",
                             "Mirelune_PanelFontSize", "Mirelune_OverlayFontName", "Mirelune_OverlayLiquidGradientEnabled"})
        EXPECT_TRUE(stored->contains(name)) << name;
}

// GoogleTest needs each TYPED_TEST_P of the suite listed here, so a new test has to be added to
// this list as well.
REGISTER_TYPED_TEST_SUITE_P(SonatraSettingsModelContractTest, LoadingMoreWithEverythingLoadedChangesNothing,
                            DeletingThePlayingEntryStopsPlaybackAndDeletingAnotherKeepsIt, AssigningTheSameRetentionNeitherPrunesNorReloads,
                            OnlyHistoryChangesSignalTheHistoryNotifier,
                            StoredCredentialsReadTrimmedFromTheCurrentThenTheOlderReference,
                            SavingACredentialFoundUnderTheOlderReferenceMovesIt,
                            ABlankAPIKeyRemovesTheKeyAndMarksTheProviderNotConfigured,
                            AFailedModelRefreshRecordsAMaskedFailureAndStillThrows, VoiceFocusAndSpeechGatingFollowTheirSwitchesAtOnce,
                            ACancelledInstallThrowsCancellationNotAFailure, TheNineOverlayValuesPersistUnderTheirKeysWithTheirDefaults);

}  // namespace sonatrasettings::testing
