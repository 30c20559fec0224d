/*
 * Runs the history list of a whole dashboard against a real store, with recording files on disk
 * and a sound player that records what it is told. Entries go into the store directly and a
 * refresh brings them to the dashboard; the tests then toggle, page, delete or save, and compare
 * the playing id, the active sound and the playback task, which are set and cleared together. Time
 * passes only when a test advances the harness scheduler. The last test lowers a limit of the
 * whole process, so it has to put it back before its checks.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/WavData.h>
#include <mirelunefeature/settings/LiveSettingsBridge.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

#include <fstream>

#include <csignal>
#include <sys/resource.h>

namespace mirelunefeature {
namespace {

// A dashboard whose history store holds `count` entries, one second apart, the newest last,
// each with a recording file.
struct HistoryBrowserIntegrationTest : ::testing::Test {
    // May be called repeatedly in one test: the new entries follow the earlier ones in time, and
    // the single refresh at the end loads the first page again.
    void fill(int count) {
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        for (int i = 0; i < count; ++i) {
            keelbase::VoiceOperationHistoryEntry entry;
            entry.id = base::UUID::random();
            // Counts from `ids.size()` and not from `i`, which restarts with each call. After
            // fill(1), a fill(99) dates its entries from 800,000,001 to 800,000,099, so each is
            // newer than those before.
            entry.createdAt = base::Date{800'000'000.0 + double(ids.size())};
            entry.originalTranscript = entry.finalText = "entry " + std::to_string(i);
            entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
            const auto wav = *createWavData({second});
            std::ofstream(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename), std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
            dashboard.voiceOperationHistoryStore()->append(entry);
            ids.push_back(entry.id);
        }
        dashboard.refreshVoiceOperationHistoryEntries();
    }
    // A sound as the playback of `id` holds it.
    std::shared_ptr<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound> playing(const base::UUID& id) {
        // Sets the three playback properties by hand, bypassing the toggle and the player, so a
        // delete can be tested against a known sound. The empty task is there so that its clearing
        // can be seen.
        auto sound = std::make_shared<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound>();
        dashboard.set_activeVoiceOperationHistorySound(sound);
        dashboard.set_playingVoiceOperationHistoryEntryID(id);
        dashboard.set_voiceOperationHistoryPlaybackTask(DashboardTask());
        return sound;
    }

    // An entry on the first page that names no recording.
    base::UUID addEntryWithoutRecording() {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = base::UUID::random();
        // Later than the dates `fill` gives, which start at 800,000,000 and go up by one, so this
        // entry sorts to the top of the first page.
        entry.createdAt = base::Date{900'000'000.0};
        dashboard.voiceOperationHistoryStore()->append(entry);
        dashboard.refreshVoiceOperationHistoryEntries();
        return entry.id;
    }
    std::shared_ptr<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound> lastSound() const {
        // Null when nothing was played, so a test can assert on it instead of calling back() on an
        // empty list.
        return player.playedSounds().empty() ? nullptr : player.playedSounds().back();
    }

    // One second of 8 kHz mono silence.
    const sonatra::PCMFrame second{base::Bytes(16'000), 8000, 1, 8000};
    // The dashboard's own settings port, so that a refresh reaches the playback it stops.
    static bool useLiveSettingsBridge(testing::DashboardHarness& harness) {
        // Takes effect for a dashboard made afterwards, so it has to run before the harness is
        // first asked for one.
        harness.environment().makeSettingsBridge = [](MireluneDashboardModel& model) { return makeLiveSettingsBridge(model); };
        return true;
    }

    testing::DashboardHarness harness;
    // Exists for its side effect: being declared between the harness and the dashboard reference,
    // it installs the bridge before harness.dashboard() is called. Moving it below that line would
    // break this order.
    const bool liveBridge = useLiveSettingsBridge(harness);
    MireluneDashboardModel& dashboard = harness.dashboard();
    platform::ui::testing::RecordingSoundEffectPlayer player;
    std::vector<base::UUID> ids;
};

TEST_F(HistoryBrowserIntegrationTest, TheToggleStopsPlaysOrSwitchesOneEntryAtATime) {
    struct Case {
        const char* name;
        int second;  // entry index toggled after entry 0 started; -1: the entry without a recording
        bool secondRefused;
        std::optional<int> playing;  // entry index playing afterwards
        bool firstStopped;
    };
    // A second toggle ends in one of four ways. The last two differ in when it fails: an entry
    // without a file is turned down before the first sound is touched, while a sound the player
    // refuses comes after the first was stopped.
    const Case cases[] = {
        {"the same entry stops", 0, false, std::nullopt, true},
        {"another entry switches", 1, false, 1, true},
        {"an entry without a file keeps the first playing", -1, false, 0, false},
        {"a refused sound leaves playback stopped", 1, true, std::nullopt, true},
    };
    fill(2);
    const auto withoutRecording = addEntryWithoutRecording();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The refused case turns this off, and the player is shared by the cases, so it is turned
        // on again before entry 0 starts.
        player.makesSounds = true;
        dashboard.toggleVoiceOperationHistoryAudio(ids[0]);
        const auto first = lastSound();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->isPlaying());
        EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), ids[0]);

        // Changed only once the first sound is playing, so the refusal hits the second toggle
        // alone.
        player.makesSounds = !test.secondRefused;
        dashboard.toggleVoiceOperationHistoryAudio(test.second < 0 ? withoutRecording : ids[std::size_t(test.second)]);
        EXPECT_EQ(first->stopped, test.firstStopped);
        EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), test.playing ? std::optional(ids[std::size_t(*test.playing)]) : std::nullopt);
        EXPECT_EQ(dashboard.activeVoiceOperationHistorySound() != nullptr, test.playing.has_value());
        EXPECT_EQ(dashboard.voiceOperationHistoryPlaybackTask().has_value(), test.playing.has_value());
        // Leaves nothing playing, as the next case's first toggle of entry 0 would otherwise stop
        // it instead of starting it.
        dashboard.stopVoiceOperationHistoryAudio();
    }
}

TEST_F(HistoryBrowserIntegrationTest, ASoundThatEndsClearsThePlayingEntryWithinAPoll) {
    fill(1);
    dashboard.toggleVoiceOperationHistoryAudio(ids[0]);
    // The recording holds 16,000 bytes; at two bytes a sample that is 8,000 samples, or one second
    // at 8 kHz.
    ASSERT_EQ(lastSound()->duration(), 1.0);
    harness.scheduler.advance(platform::Duration(1.0));
    EXPECT_FALSE(lastSound()->isPlaying());
    // The end of a sound is found by polling, so the entry may still be marked as playing at 1.0
    // s; the extra 0.12 s gives the poll time to come round.
    harness.scheduler.advance(platform::Duration(0.12));
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), std::nullopt);
    EXPECT_EQ(dashboard.activeVoiceOperationHistorySound(), nullptr);
    EXPECT_EQ(dashboard.voiceOperationHistoryPlaybackTask(), std::nullopt);
    // The sound ran out by itself; the cleanup does not call stop on it.
    EXPECT_FALSE(lastSound()->stopped);
}

TEST_F(HistoryBrowserIntegrationTest, ARefreshWithoutThePlayingEntryStopsItAndOneWithItPlaysOn) {
    fill(1);
    dashboard.toggleVoiceOperationHistoryAudio(ids[0]);
    const auto sound = lastSound();
    fill(99);  // still on the first page of 100
    EXPECT_TRUE(sound->isPlaying());
    // The page is newest first, so the 101st entry pushes the oldest, the playing one, off it.
    fill(1);
    EXPECT_TRUE(sound->stopped);
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), std::nullopt);
}

TEST_F(HistoryBrowserIntegrationTest, PagesOfAHundredUntilTheTotal) {
    fill(250);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), 100u);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 250);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().front().id, ids.back());
    // From 100 loaded, the steps give 200, then the remaining 50, then nothing more: loading past
    // the total adds no rows.
    for (const std::size_t expected : {200u, 250u, 250u}) {
        dashboard.loadMoreVoiceOperationHistoryEntries();
        EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), expected);
    }
    // The offset is where the last loaded page starts, and the third call, which found nothing,
    // did not move it on to 300.
    EXPECT_EQ(dashboard.voiceOperationHistoryPageOffset(), 200);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().back().id, ids.front());

    fill(1);  // a new operation is recorded: back to the first page
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), 100u);
    EXPECT_EQ(dashboard.voiceOperationHistoryPageOffset(), 0);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 251);
}

TEST_F(HistoryBrowserIntegrationTest, DeletingThePlayingEntryStopsItsSoundBeforeTheFileGoes) {
    fill(3);
    const auto file = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(ids[1].uuidString() + ".wav");
    auto sound = playing(ids[1]);
    // Starts false, so the check below also fails if the sound's change is never signalled.
    bool fileThereWhenStopped = false;
    const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
        // Runs inside the delete, at the moment the active sound changes, which is the only point
        // where the order of stopping and removing the file can be seen.
        if (property == DashboardProperty::activeVoiceOperationHistorySound) fileThereWhenStopped = std::filesystem::exists(file);
    });
    dashboard.deleteVoiceOperationHistoryEntry(ids[1]);
    // The lambda refers to locals of this test, while the dashboard lives on after the body has
    // returned.
    QObject::disconnect(connection);
    EXPECT_TRUE(sound->stopped);
    EXPECT_TRUE(fileThereWhenStopped);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), std::nullopt);
    EXPECT_EQ(dashboard.voiceOperationHistoryPlaybackTask(), std::nullopt);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 2);

    auto other = playing(ids[2]);
    dashboard.deleteVoiceOperationHistoryEntry(ids[0]);  // another entry: the sound plays on
    EXPECT_FALSE(other->stopped);
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), ids[2]);

    dashboard.clearAllVoiceOperationHistory();
    EXPECT_TRUE(other->stopped);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 0);
    EXPECT_TRUE(dashboard.voiceOperationHistoryEntries().empty());
    EXPECT_EQ(dashboard.voiceOperationHistoryAudioSizeBytes(), 0);
}

// A disk that fills: the database's files stop growing at 1 MiB, as on a full disk.
TEST_F(HistoryBrowserIntegrationTest, AHistoryThatCannotBeSavedSaysWhyUntilASaveSucceeds) {
    fill(1);
    // Ignoring SIGXFSZ matters for what follows: by default the signal ends the process when a
    // write goes past the file size limit, whereas ignored it lets the write fail with an error.
    EXPECT_EQ(dashboard.voiceOperationHistorySaveFailure(), std::nullopt);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    // Lowers the soft limit and keeps the hard one, so the process may raise it again later. It
    // applies to every file this process writes, not just the database.
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Twelve transcripts of 256 KiB would make 3 MiB, well over the 1 MiB limit, so a save must
    // fail on the way; the loop stops at the first failure.
    for (int i = 0; i < 12 && !dashboard.voiceOperationHistorySaveFailure(); ++i) {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = base::UUID::random();
        entry.createdAt = base::Date{950'000'000.0 + i};
        entry.originalTranscript = std::string(256 * 1024, 't');
        dashboard.recordVoiceOperationHistoryEntry(entry);
    }
    // Restored before the assertions below, since a failed ASSERT leaves the test at once and
    // later tests would run under the limit.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto failure = dashboard.voiceOperationHistorySaveFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure, dashboard.voiceOperationHistoryStore()->saveFailureReason());
    EXPECT_FALSE(failure->empty());

    keelbase::VoiceOperationHistoryEntry saved;
    saved.id = base::UUID::random();
    // Later than the large entries, dated from 950,000,000 on, so once saved it is the first row.
    saved.createdAt = base::Date{990'000'000.0};
    dashboard.recordVoiceOperationHistoryEntry(saved);
    EXPECT_EQ(dashboard.voiceOperationHistorySaveFailure(), std::nullopt);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().front().id, saved.id);
}

}  // namespace
}  // namespace mirelunefeature
