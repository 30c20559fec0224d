// The dashboard as the voice AI pages' model: what a page reads is the dashboard's state, what it
// writes or calls lands on the dashboard (its store, its keychain, its voice road), an in-place
// change of the settings is one assignment and one save, and each dashboard change reaches the
// change signals of exactly the pages that show it.
#include "DashboardTestSupport.h"
#include "DeliveryTestSupport.h"
#include "VoiceRequestInputSupport.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>
#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <array>
#include <functional>

namespace mirelunefeature {
namespace {

using Voice = sonatrasettings::SonatraSettingsContainerModel;
using keelbase::VoiceOperationHistoryRetention;

// The byte count and the sample count must agree: a sample takes two zero bytes at 16000 samples a
// second on one channel. For 24000 samples that gives 48000 bytes and 1.5 seconds of sound.
sonatra::PCMFrame silence(std::int64_t samples) { return {base::Bytes(static_cast<std::size_t>(samples) * 2, 0), 16000, 1, samples}; }

// The index goes into both the date and the text, so a higher index is a later entry and a test
// can tell from the text alone which entry it holds. The random id keeps entries with the same
// index apart.
keelbase::VoiceOperationHistoryEntry historyEntry(int index) {
    keelbase::VoiceOperationHistoryEntry entry;
    entry.id = base::UUID::random();
    entry.createdAt = base::Date{800'000'000.0 + index};
    entry.originalTranscript = entry.finalText = "entry " + std::to_string(index);
    return entry;
}

// The first cloud speech provider of the catalogue whose only credential is its API key.
std::string cloudProviderWithAKeyOnly() {
    // cloudProvider() yields a pointer that is null for a row with another kind of backend, so it
    // is tested before its credentialFields are read. The first match in catalogue order wins, and
    // its id is returned as a copy.
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders())
        if (const auto* cloud = row.backend.cloudProvider(); cloud && cloud->credentialFields.empty()) return row.id;
    // Without a match the test stops with this message instead of going on with an empty provider
    // id, which would build credential names that belong to no provider.
    throw std::logic_error("the catalogue holds no such cloud provider");
}

// The member order matters. The harness owns what `dashboard` refers to, the model is built over
// that dashboard, and `voice` is the same model seen through the protocol of the voice pages.
// Members are destroyed in reverse, so the model goes before the harness.
struct VoiceModelFixture : ::testing::Test {
    // The dashboard is settled before the test body starts, so what a test plants or counts begins
    // from a quiet state.
    void SetUp() override { harness.settle(); }
    sonatra::KeychainSonatraCredentialStore& credentials() { return dashboard.sonatraCredentialStore(); }
    // The entries go straight into the store, past the dashboard's loaded page, so both callers
    // refresh the page afterwards before they read it.
    void plantHistory(int count) {
        for (int i = 0; i < count; ++i) dashboard.voiceOperationHistoryStore()->append(historyEntry(i));
    }

    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    DashboardSettingsModel model{dashboard};
    Voice& voice = model;
};

using DashboardVoiceSettingsModelTest = VoiceModelFixture;

// Each row sets a state on the dashboard and reads it back through the model. The rows share one
// dashboard and nothing is reset between them, so a new row should plant all that it expects and
// not count on a default that an earlier row may have changed.
TEST_F(DashboardVoiceSettingsModelTest, EveryReadIsTheDashboardsState) {
    const base::UUID first = base::UUID::random();
    const base::UUID second = base::UUID::random();
    struct Case {
        const char* name;
        std::function<void(MireluneDashboardModel&)> plant;
        std::function<void(const Voice&)> expect;
    };
    const Case cases[] = {
        {"settings",
         [](MireluneDashboardModel& d) {
             // The value is copied, flipped and assigned back. Flipping instead of setting a fixed
             // value makes sure that the settings really change, whatever the default is.
             auto settings = d.sonatraSettings();
             settings.voiceFocusEnabled = !settings.voiceFocusEnabled;
             d.set_sonatraSettings(settings);
         },
         [this](const Voice& v) { EXPECT_EQ(v.sonatraSettings(), dashboard.sonatraSettings()); }},
        {"execution state",
         [](MireluneDashboardModel& d) {
             auto state = keelbase::SonatraExecutionState::idle();
             state.lastError = "The provider timed out";
             d.set_sonatraExecutionState(state);
         },
         [](const Voice& v) { EXPECT_EQ(v.sonatraExecutionState().lastError, "The provider timed out"); }},
        {"automation summary", [](MireluneDashboardModel& d) { d.set_sonatraAutomationResultSummary("Opened three tabs"); },
         [](const Voice& v) { EXPECT_EQ(v.sonatraAutomationResultSummary(), "Opened three tabs"); }},
        {"history page and count",
         [this](MireluneDashboardModel& d) {
             // Append order and dates agree here: index 2 is planted last and has the latest date,
             // so "entry 2" has to lead the page of three.
             plantHistory(3);
             d.refreshVoiceOperationHistoryEntries();
         },
         [](const Voice& v) {
             EXPECT_EQ(v.voiceOperationHistoryEntries().size(), 3u);
             EXPECT_EQ(v.voiceOperationHistoryEntriesTotalCount(), 3);
             EXPECT_EQ(v.voiceOperationHistoryEntries().front().originalTranscript, "entry 2") << "newest first";
         }},
        {"recordings' size", [](MireluneDashboardModel& d) { d.set_voiceOperationHistoryAudioSizeBytes(2'500'000); },
         [](const Voice& v) { EXPECT_EQ(v.voiceOperationHistoryAudioSizeFormatted(), "2.5 MB"); }},
        {"retention", [](MireluneDashboardModel& d) { d.set_voiceOperationHistoryRetention(VoiceOperationHistoryRetention::oneWeek); },
         [](const Voice& v) { EXPECT_EQ(v.voiceOperationHistoryRetention(), VoiceOperationHistoryRetention::oneWeek); }},
        {"playing entry", [first](MireluneDashboardModel& d) { d.set_playingVoiceOperationHistoryEntryID(first); },
         [first](const Voice& v) { EXPECT_EQ(v.playingVoiceOperationHistoryEntryID(), first); }},
        {"retrying entries", [first, second](MireluneDashboardModel& d) { d.set_retryingVoiceOperationHistoryEntryIDs({first, second}); },
         [first, second](const Voice& v) { EXPECT_EQ(v.retryingVoiceOperationHistoryEntryIDs(), (std::unordered_set<base::UUID>{first, second})); }},
        {"local models",
         [](MireluneDashboardModel& d) {
             // One model id ties the row together: it is the key of the state map and the only
             // member of the loaded list, so both reads must speak of the same model.
             keelbase::LocalTranscriptionModelState downloaded;
             downloaded.isDownloaded = true;
             d.set_isLocalModelInitializing(true);
             d.set_localTranscriptionModelStates({{"openai-whisper-base", downloaded}});
             d.set_loadedLocalModelIDs({"openai-whisper-base"});
             d.set_loadedLocalModelsMemoryBytes(147'951'465);
         },
         [this](const Voice& v) {
             EXPECT_TRUE(v.isLocalModelInitializing());
             EXPECT_TRUE(v.localTranscriptionModelStates().at("openai-whisper-base").isDownloaded);
             EXPECT_EQ(v.loadedLocalModelIDs(), std::vector<std::string>{"openai-whisper-base"});
             // The lower bound comes before the equality because two zeros would be equal as well.
             // It shows that the planted byte count reaches the megabyte figure; the next two
             // lines then compare the model with the dashboard.
             EXPECT_GT(v.loadedLocalModelsMemoryMB(), 0);
             EXPECT_EQ(v.loadedLocalModelsMemoryMB(), dashboard.loadedLocalModelsMemoryMB());
             EXPECT_EQ(v.loadedLocalModelsMemoryFormatted(), dashboard.loadedLocalModelsMemoryFormatted());
         }},
        {"debug info and the captured audio",
         [](MireluneDashboardModel& d) {
             keelbase::SonatraDebugInfo info;
             info.asrModelID = "whisper-1";
             info.hasAudio = true;
             d.set_latestDebugInfo(info);
             // Before `::` the language looks up only namespaces and types, so `dashboard` here is
             // the namespace and not the fixture's member of the same name. That is also why this
             // lambda needs no capture of `this`.
             d.set_latestCapturedAudioFrames(dashboard::Frames{silence(24000)});
         },
         [](const Voice& v) {
             EXPECT_EQ(v.latestDebugInfo().asrModelID, "whisper-1");
             EXPECT_TRUE(v.latestDebugInfo().hasAudio);
             // The duration is worked out from the planted frame: 24000 samples at 16000 a second
             // are 1.5 seconds.
             EXPECT_DOUBLE_EQ(v.latestCapturedAudioDuration(), 1.5);
         }},
        {"capture and routes",
         [](MireluneDashboardModel& d) {
             // The snapshot starts as idle, and only the capturing flag and the routes are
             // changed. Both reads below must come from this one snapshot, since nothing else is
             // planted.
             auto snapshot = sondrift::AudioCaptureDebugSnapshot::idle({});
             snapshot.isCapturing = true;
             keelbase::AudioInputDevice usb;
             usb.id = usb.uid = "alsa:usb";
             usb.name = "USB Microphone";
             snapshot.availableRoutes = {usb};
             d.set_audioCaptureDebug(snapshot);
         },
         [](const Voice& v) {
             EXPECT_TRUE(v.isAudioCapturing());
             // An ASSERT is needed because front() on an empty list is undefined. It returns from
             // this lambda only, so the remaining rows still run.
             ASSERT_EQ(v.transcriptionInputDevices().size(), 1u);
             EXPECT_EQ(v.transcriptionInputDevices().front().name, "USB Microphone");
         }},
        {"the remote",
         [](MireluneDashboardModel& d) {
             pellucor::ConnectedRemoteHIDDevice remote;
             remote.id = "4294969000";
             remote.name = "Siri Remote";
             d.set_hidDevices({remote});
             d.set_siriRemoteBatteryLevel(42);
         },
         [](const Voice& v) {
             // No flag for the connection is planted. The page has to answer true from the device
             // and the battery level set above.
             EXPECT_TRUE(v.isSiriRemoteConnected());
             EXPECT_EQ(v.siriRemoteBatteryLevel(), 42);
         }},
        {"test recording",
         [](MireluneDashboardModel& d) {
             d.set_isTestRecording(true);
             d.set_testRecordingAmplitudes({0.25f, 0.5f});
             // These frames are what hasTestRecording() has to report. The 160 samples last only a
             // hundredth of a second, which is enough because the row checks that there is a
             // recording and not how long it is.
             d.set_testRecordingFrames({silence(160)});
             d.set_testRecordingPlaybackProgress(0.4);
         },
         [](const Voice& v) {
             EXPECT_TRUE(v.isTestRecording());
             EXPECT_EQ(v.testRecordingAmplitudes(), (std::vector<float>{0.25f, 0.5f}));
             EXPECT_TRUE(v.hasTestRecording());
             EXPECT_DOUBLE_EQ(v.testRecordingPlaybackProgress(), 0.4);
             EXPECT_FALSE(v.isTestRecordingPlaying()) << "no playback timer runs";
         }},
        {"automation tools",
         [](MireluneDashboardModel& d) {
             // Two of the three statuses have the same type, so they get different contents: a
             // version on one, a missing extension on the other. If the model mixed up the two
             // tools, both reads would fail.
             keelbase::AutomationDependencyStatus computerUse;
             computerUse.readiness = keelbase::AutomationDependencyReadiness::ready;
             computerUse.version = "0.4.1";
             keelbase::AutomationDependencyStatus browserUse;
             browserUse.readiness = keelbase::AutomationDependencyReadiness::extensionMissing;
             keelbase::CUADriverStatus driver;
             driver.readiness = keelbase::CUADriverReadiness::daemonRunning;
             d.set_computerUseAutomationStatus(computerUse);
             d.set_browserUseAutomationStatus(browserUse);
             d.set_cuaDriverStatus(driver);
         },
         [](const Voice& v) {
             EXPECT_EQ(v.computerUseAutomationStatus().version, "0.4.1");
             EXPECT_EQ(v.browserUseAutomationStatus().readiness, keelbase::AutomationDependencyReadiness::extensionMissing);
             EXPECT_EQ(v.cuaDriverStatus().readiness, keelbase::CUADriverReadiness::daemonRunning);
         }},
    };
    // Nothing is settled between planting and reading, so a read has to show the new state at
    // once. A model that copied the state and updated its copy later would fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(dashboard);
        c.expect(voice);
    }
}

// The order of the rows is part of the test. The rows that remove secrets need the ones that saved
// them, the cancelled test needs the armed one, and the stopped recording needs the started one.
// Moving or dropping a row can leave a later one passing without proving anything.
TEST_F(DashboardVoiceSettingsModelTest, WritesAndCallsLandOnTheDashboard) {
    const std::string speechProvider = cloudProviderWithAKeyOnly();
    // Here `act` gets the model, while `expect` gets nothing and looks mainly at the dashboard,
    // its store and its credentials through its captures.
    struct Case {
        const char* name;
        std::function<void(Voice&)> act;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"settings, stored",
         [](Voice& v) {
             auto settings = v.sonatraSettings();
             settings.voiceActivityDetectionGatingEnabled = !settings.voiceActivityDetectionGatingEnabled;
             v.setSonatraSettings(settings);
         },
         [this, gating = dashboard.sonatraSettings().voiceActivityDetectionGatingEnabled] {
             // `gating` was captured when the table was built, before any row acted, so it still
             // holds the old value that the row has since flipped.
             EXPECT_EQ(dashboard.sonatraSettings().voiceActivityDetectionGatingEnabled, !gating);
             // Loading the settings afresh from the harness's defaults shows that the change was
             // saved and is not just held in memory.
             EXPECT_EQ(mirelunestorage::SonatraSettingsPersistence::load(*harness.defaults), dashboard.sonatraSettings());
         }},
        {"retention", [](Voice& v) { v.setVoiceOperationHistoryRetention(VoiceOperationHistoryRetention::oneMonth); },
         [this] { EXPECT_EQ(dashboard.voiceOperationHistoryRetention(), VoiceOperationHistoryRetention::oneMonth); }},
        {"history paging, deletion and clearing",
         [this](Voice& v) {
             // 120 entries are more than one page holds. The refresh shows 100, loading more adds
             // the other 20, and deleting the front entry leaves a total of 119 for the clearing
             // to remove.
             plantHistory(120);
             v.refreshVoiceOperationHistoryEntries();
             EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), 100u);
             v.loadMoreVoiceOperationHistoryEntries();
             EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), 120u);
             v.deleteVoiceOperationHistoryEntry(dashboard.voiceOperationHistoryEntries().front().id);
             EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 119);
             v.clearAllVoiceOperationHistory();
         },
         [this] {
             // The store and the dashboard's own count are checked separately, since clearing one
             // without the other would leave the page showing a wrong total.
             EXPECT_EQ(dashboard.voiceOperationHistoryStore()->totalCount(), 0);
             EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 0);
         }},
        {"speech provider key",
         [speechProvider](Voice& v) { platform::testing::run(v.saveTranscriptionProviderAPIKey("  sk-speech \n", speechProvider)); },
         [this, speechProvider] {
             // The key was given as "  sk-speech \n" and is stored without the surrounding white
             // space. Its name in the credential store is built from the provider id, here
             // "provider." + id + ".api-key".
             EXPECT_EQ(credentials().readCredential("provider." + speechProvider + ".api-key"), "sk-speech");
             // The page asks by provider id and field name rather than by the full stored name, so
             // these two reads also check that the model builds the same name as the save did.
             EXPECT_TRUE(voice.hasStoredTranscriptionProviderCredential(speechProvider, "api-key"));
             EXPECT_EQ(voice.storedTranscriptionProviderCredential(speechProvider, "api-key"), "sk-speech");
         }},
        {"speech provider key removed",
         [speechProvider](Voice& v) { platform::testing::run(v.deleteTranscriptionProviderAPIKey(speechProvider)); },
         [this, speechProvider] { EXPECT_EQ(credentials().readCredential("provider." + speechProvider + ".api-key"), std::nullopt); }},
        {"language model key and header secret",
         [](Voice& v) {
             // The saves are asynchronous, and run() sees each one through before the next line
             // starts, so the secrets are there when `expect` reads them.
             platform::testing::run(v.saveAIProviderAPIKey("sk-chat", "configuration-1"));
             // The save returns the name under which the secret is kept. It is made of the
             // configuration id and the header id, and `expect` reads the secret back under
             // exactly this name.
             EXPECT_EQ(platform::testing::run(v.saveAIProviderCustomHeaderSecret("token-9", "configuration-1", "header-a")),
                       "provider.configuration-1.custom-header.header-a");
         },
         [this] {
             EXPECT_EQ(credentials().readCredential("provider.configuration-1.api-key"), "sk-chat");
             EXPECT_EQ(credentials().readCredential("provider.configuration-1.custom-header.header-a"), "token-9");
             EXPECT_TRUE(voice.hasStoredAIProviderAPIKey("configuration-1"));
             EXPECT_EQ(voice.storedAIProviderAPIKey("configuration-1"), "sk-chat");
         }},
        {"language model secrets removed",
         [](Voice& v) {
             // Both secrets come from the row before. The two deletions are separate calls because
             // the key and the header secret are stored under different names.
             platform::testing::run(v.deleteAIProviderAPIKey("configuration-1"));
             platform::testing::run(v.deleteAIProviderCustomHeaderSecret("configuration-1", "header-a"));
         },
         [this] {
             EXPECT_EQ(credentials().readCredential("provider.configuration-1.api-key"), std::nullopt);
             EXPECT_EQ(credentials().readCredential("provider.configuration-1.custom-header.header-a"), std::nullopt);
         }},
        {"transcription test armed", [](Voice& v) { v.armSonatraTranscriptionTest(); },
         [this] {
             // Arming leaves a request active, and the next row relies on it: cancelling has to
             // clear this id. The summary is compared with the text looked up by its key, so the
             // wording can change without touching the test.
             EXPECT_TRUE(dashboard.activeSonatraRequestID().has_value());
             EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.TranscriptionTestListeningSummary"));
         }},
        {"transcription test cancelled", [](Voice& v) { v.cancelSonatraTranscriptionTest(); },
         [this] {
             EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.TranscriptionTestCancelledSummary"));
             EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
         }},
        {"microphone test started", [](Voice& v) { v.startTestRecording(); }, [this] { EXPECT_TRUE(dashboard.isTestRecording()); }},
        {"microphone test stopped", [](Voice& v) { v.stopTestRecording(); }, [this] { EXPECT_FALSE(dashboard.isTestRecording()); }},
        {"engine statuses follow the settings",
         [](Voice& v) {
             // Both switches are set to fixed values instead of being flipped, because an earlier
             // row has already flipped the gating. Focus on must give ready, and gating off must
             // give disabled.
             auto settings = v.sonatraSettings();
             settings.voiceFocusEnabled = true;
             settings.voiceActivityDetectionGatingEnabled = false;
             v.setSonatraSettings(settings);
         },
         [this] {
             EXPECT_EQ(platform::testing::run(voice.voiceFocusModelStatus()), keelbase::VoiceFocusModelStatus::ready());
             EXPECT_EQ(platform::testing::run(voice.vadModelStatus()), keelbase::VADModelStatus::disabled());
         }},
        {"an unknown model has no assessment", [](Voice&) {},
         [this] { EXPECT_EQ(platform::testing::run(voice.localTranscriptionModelMemoryAssessment("no-such-model")), std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(voice);
        // Unlike the table of reads, this one settles after the action, so work that a call has
        // queued is finished before the dashboard is examined.
        harness.settle();
        c.expect();
    }
}

TEST_F(DashboardVoiceSettingsModelTest, AnInPlaceChangeOfOneValidationStateIsOneAssignmentAndOneSave) {
    const std::string provider = cloudProviderWithAKeyOnly();
    // The spy is made only after the fixture has settled, so its counts cover this one change and
    // nothing from the start of the dashboard.
    testing::DashboardSpy spy(dashboard, *harness.defaults);

    auto settings = voice.sonatraSettings();
    // The index operator adds the provider if the map has no state for it yet, so the copy differs
    // from the dashboard's settings only in this entry.
    settings.transcriptionProviderValidationStates[provider] = keelbase::AIProviderValidationState::notValidated();
    voice.setSonatraSettings(settings);

    EXPECT_EQ(spy.signals[DashboardProperty::sonatraSettings], 1);
    // The loop below would pass over an empty map without checking anything, so at least one write
    // is required first. After that, a count of 2 for any stored name would mean that the change
    // was saved twice.
    ASSERT_FALSE(spy.writes.empty());
    for (const auto& [name, writes] : spy.writes) EXPECT_EQ(writes, 1) << name;
    // at() throws if the provider is missing from what was loaded, so an entry that was not saved
    // cannot pass as a default value.
    EXPECT_EQ(mirelunestorage::SonatraSettingsPersistence::load(*harness.defaults).transcriptionProviderValidationStates.at(provider),
              keelbase::AIProviderValidationState::notValidated());
}

// The history page's two retries run the dashboard's: the whole one through the speech fake, the
// language-model one through the chat fake, each writing its outcome over the stored entry.
TEST(DashboardVoiceSettingsRetryIntegrationTest, TheHistoryPagesRetriesAreTheDashboards) {
    using keelbase::VoiceOperationHistoryKind;
    using Failure = keelbase::VoiceOperationHistoryFailureStatus;
    const std::string heard = "hello from the remote";
    // The fake and the dashboard's configuration get the same key.
    const std::string chatKey = "sk-fake-key-0123456789";
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test", heard};
    sonatra::testing::FakeLanguageModelProvider chat{chatKey};
    chat.answer = "Hello there.";
    testing::selectFakeCloudProvider(dashboard, server);
    testing::useChatFake(dashboard, chat, chatKey);
    testing::useTidyPrompt(dashboard);
    DashboardSettingsModel model(dashboard);
    Voice& voice = model;

    // Builds an entry that looks like a failed dictation, with its recording on disk, stores it
    // and returns its id. The misspelt text differs from both fakes' answers, so a retry that
    // changes nothing cannot be taken for a success.
    const auto failedEntry = [&](VoiceOperationHistoryKind kind, Failure failure) {
        keelbase::VoiceOperationHistoryEntry entry = historyEntry(0);
        entry.kind = kind;
        // The date is taken from the harness's clock, an hour back, and replaces the fixed one
        // from historyEntry(), so the entry's age fits the time the dashboard goes by.
        entry.createdAt = harness.scheduler.now().addingSeconds(-3600);
        entry.originalTranscript = entry.finalText = "helo from the remot";
        entry.cleanedTranscript = entry.originalTranscript;
        entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
        entry.failureStatus = std::move(failure);
        // The folder has to exist before sox writes into it, since sox does not create it.
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        const auto file = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename);
        // One second of a 440 Hz tone as 16-bit mono at 16000 samples a second. The recording
        // holds no speech because the speech fake answers with its fixed text anyway; the retry
        // only needs a real audio file to send.
        const auto made = platform::testing::runCommand("sox -n -r 16000 -c 1 -b 16 -e signed-integer '" + file.string() + "' synth 1 sine 440 vol 0.3");
        // EXPECT and not ASSERT, because the lambda returns an id and ASSERT can only be used
        // where the function returns nothing.
        EXPECT_EQ(made.exitStatus, 0) << made.output;
        dashboard.voiceOperationHistoryStore()->append(entry);
        voice.refreshVoiceOperationHistoryEntries();
        return entry.id;
    };
    // Reads the store again on each call, so a check sees what the retry has written and not the
    // page's loaded list. It returns a copy, and a missing entry throws instead of giving an empty
    // one.
    const auto stored = [&](const base::UUID& id) {
        for (const auto& entry : dashboard.voiceOperationHistoryStore()->loadEntries(100, 0))
            if (entry.id == id) return entry;
        throw std::logic_error("the entry is gone");
    };

    // The recognition itself failed, so the whole retry is used: one request to the speech server,
    // after which the new text replaces the misspelt one and the failure is cleared.
    const base::UUID unheard = failedEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("timed out"));
    platform::testing::run(voice.retryVoiceOperationHistoryEntry(unheard));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(stored(unheard).originalTranscript, heard);
    EXPECT_EQ(stored(unheard).failureStatus, std::nullopt);

    const base::UUID unpolished = failedEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::llmFailure("the model was busy"));
    platform::testing::run(voice.retryVoiceOperationHistoryLLM(unpolished));
    // The count runs from the start of the test, so exactly one also means that the retry of the
    // raw entry above made no request to the chat fake.
    EXPECT_EQ(chat.requests().size(), 1u);
    EXPECT_EQ(stored(unpolished).polishedText, "Hello there.");
    EXPECT_EQ(stored(unpolished).failureStatus, std::nullopt);
    // Both retries have ended, so neither id may stay behind in the set that marks entries as
    // being retried.
    EXPECT_TRUE(voice.retryingVoiceOperationHistoryEntryIDs().empty());
}

// Which page hears a dashboard change: the General page, the remote bindings, the voice AI pages
// (the overlay page among them, one signal) and the keyboard.
TEST(DashboardSettingsSignalRoutingTest, AChangeReachesExactlyThePagesThatShowIt) {
    const base::UUID id = base::UUID::random();
    struct Case {
        const char* name;
        std::function<void(MireluneDashboardModel&)> change;
        std::array<int, 4> signals;  // general, bindings, voice AI, keyboard
    };
    // The numbers are exact counts. A 0 means that the page must stay quiet, and a 1 that it hears
    // the change once, so a second signal for the same change fails just as a missing one does.
    const Case cases[] = {
        {"voice settings, whose prompts the bindings list",
         [](MireluneDashboardModel& d) {
             auto settings = d.sonatraSettings();
             settings.voiceFocusEnabled = !settings.voiceFocusEnabled;
             d.set_sonatraSettings(settings);
         },
         {0, 1, 1, 0}},
        {"capture snapshot",
         [](MireluneDashboardModel& d) {
             auto snapshot = d.audioCaptureDebug();
             // Adding one makes the snapshot differ from the current one whatever count it holds,
             // so the assignment is a real change.
             snapshot.decodedFrameCount += 1;
             d.set_audioCaptureDebug(snapshot);
         },
         {1, 0, 1, 0}},
        {"battery level", [](MireluneDashboardModel& d) { d.set_siriRemoteBatteryLevel(17); }, {1, 1, 1, 1}},
        {"HID devices", [](MireluneDashboardModel& d) { d.set_hidDevices({pellucor::ConnectedRemoteHIDDevice{"1", "Siri Remote"}}); }, {1, 1, 1, 0}},
        {"the found remotes, which name the linked one", [](MireluneDashboardModel& d) { d.set_bluetoothDevices({keelbase::BluetoothRemoteDevice{}}); },
         {1, 1, 1, 0}},
        {"the Bluetooth link", [id](MireluneDashboardModel& d) { d.set_connectedBluetoothDeviceID(id); }, {1, 1, 1, 0}},
        {"what keeps the scan from looking",
         [](MireluneDashboardModel& d) { d.set_bluetoothScanObstacle(keelbase::BluetoothScanObstacle::adapterOff); }, {1, 0, 0, 0}},
        {"history count", [](MireluneDashboardModel& d) { d.set_voiceOperationHistoryEntriesTotalCount(12); }, {1, 0, 1, 0}},
        {"history switch", [](MireluneDashboardModel& d) { d.set_voiceOperationHistoryEnabled(!d.voiceOperationHistoryEnabled()); }, {1, 0, 0, 0}},
        {"retrying entries", [id](MireluneDashboardModel& d) { d.set_retryingVoiceOperationHistoryEntryIDs({id}); }, {0, 0, 1, 0}},
        {"overlay style", [](MireluneDashboardModel& d) { d.set_overlayStyle("dynamicIsland"); }, {1, 0, 1, 0}},
        {"panel font size", [](MireluneDashboardModel& d) { d.set_panelFontSize(18); }, {0, 0, 1, 0}},
        {"pressed buttons", [](MireluneDashboardModel& d) { d.set_activePressedButtons({keelbase::RemoteCommand::select}); }, {1, 1, 0, 0}},
        {"scanning", [](MireluneDashboardModel& d) { d.set_isBluetoothScanning(!d.isBluetoothScanning()); }, {0, 1, 0, 0}},
        {"logger status", [](MireluneDashboardModel& d) { d.set_packetLoggerStatus("PacketLogger capture ended"); }, {1, 0, 0, 0}},
        {"test playback progress", [](MireluneDashboardModel& d) { d.set_testRecordingPlaybackProgress(0.5); }, {0, 0, 1, 0}},
        {"driver status",
         [](MireluneDashboardModel& d) {
             keelbase::CUADriverStatus driver;
             driver.readiness = keelbase::CUADriverReadiness::ready;
             d.set_cuaDriverStatus(driver);
         },
         {0, 0, 1, 0}},
        {"keyboard width", [](MireluneDashboardModel& d) { d.set_keyboardWidth(480); }, {0, 0, 0, 1}},
        {"the live event log, which no page shows", [](MireluneDashboardModel& d) { d.appendLiveEventLines({"line"}); }, {0, 0, 0, 0}},
    };
    // A new harness and model for each row keep the counts apart: no earlier change can have set
    // the value already, which could turn a row's assignment into no change at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DashboardHarness harness;
        MireluneDashboardModel& dashboard = harness.dashboard();
        // Settling comes before the notifiers are connected, so signals from the start of the
        // dashboard are not counted.
        harness.settle();
        DashboardSettingsModel model(dashboard);
        std::array<int, 4> signals{};
        // The order here must match the order of the expected numbers. The casts pick the base
        // whose changes() is meant, since the model implements several protocols that have one.
        // The keyboard's notifier comes from the dashboard's own keyboard model.
        const std::array<platform::ui::Notifier*, 4> notifiers = {
            &static_cast<prefalda::PrefaldaModelProtocol&>(model).changes(),
            &static_cast<padquillsettings::PadquillSettingsModelProtocol&>(model).changes(),
            &static_cast<Voice&>(model).changes(),
            &dashboard.tappelinModel().changes(),
        };
        // `i` is captured by value so that each connection keeps its own slot, while the array is
        // captured by reference so that they all count into the same one.
        for (std::size_t i = 0; i < notifiers.size(); ++i)
            QObject::connect(notifiers[i], &platform::ui::Notifier::changed, [&signals, i] { ++signals[i]; });
        c.change(dashboard);
        // The counts are read right after the change with no settling, so the signals have to be
        // sent during the change itself.
        EXPECT_EQ(signals, c.signals);
        // The addresses are compared, not the values: both protocols must hand out the very same
        // notifier. That is why the table has one column for the voice pages and none for the
        // overlay page.
        EXPECT_EQ(&static_cast<sonatrasettings::OverlaySettingsModelProtocol&>(model).changes(),
                  &static_cast<sonatrasettings::SonatraSettingsModelProtocol&>(model).changes())
            << "the voice AI pages share one signal";
    }
}

}  // namespace
}  // namespace mirelunefeature
