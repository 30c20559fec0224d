/*
 * Checks how the dashboard pages through the voice operation history and what deleting does to a
 * sound that is playing. The fixture appends entries straight to the store, writes a small file
 * for each and refreshes the dashboard; the tests then read the dashboard's properties. Playback
 * is faked by setting the properties a playing entry would have.
 */
#include "DashboardTestSupport.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

#include <fstream>

namespace mirelunefeature {
namespace {

// A dashboard whose history store holds `count` entries, one second apart, the newest last,
// each with a recording file.
struct HistoryBrowserIntegrationTest : ::testing::Test {
    // Can be called repeatedly: `ids` keeps growing in order of appending, but the dates start
    // again at i = 0, so only within one call is the last entry the newest.
    void fill(int count) {
        // The folder has to exist before the streams below open their files, as an ofstream that
        // can't open reports nothing here.
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        for (int i = 0; i < count; ++i) {
            keelbase::VoiceOperationHistoryEntry entry;
            entry.id = base::UUID::random();
            entry.createdAt = base::Date{800'000'000.0 + i};
            entry.originalTranscript = entry.finalText = "entry " + std::to_string(i);
            entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
            std::ofstream(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename)) << "RIFF";
            dashboard.voiceOperationHistoryStore()->append(entry);
            ids.push_back(entry.id);
        }
        dashboard.refreshVoiceOperationHistoryEntries();
    }
    // A sound as the playback of `id` holds it.
    std::shared_ptr<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound> playing(const base::UUID& id) {
        // The caller shares ownership of the sound, so `stopped` can still be read after the
        // dashboard has let go of it. The empty task gives the later check for no task something
        // to clear.
        auto sound = std::make_shared<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound>();
        dashboard.set_activeVoiceOperationHistorySound(sound);
        dashboard.set_playingVoiceOperationHistoryEntryID(id);
        dashboard.set_voiceOperationHistoryPlaybackTask(DashboardTask());
        return sound;
    }

    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    std::vector<base::UUID> ids;
};

TEST_F(HistoryBrowserIntegrationTest, PagesOfAHundredUntilTheTotal) {
    fill(250);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), 100u);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntriesTotalCount(), 250);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries().front().id, ids.back());
    // 100 entries grow to 200, then to 250 with the short last page; a further load adds nothing,
    // and the offset stays at 200, where the last page starts.
    for (const std::size_t expected : {200u, 250u, 250u}) {
        dashboard.loadMoreVoiceOperationHistoryEntries();
        EXPECT_EQ(dashboard.voiceOperationHistoryEntries().size(), expected);
    }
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
    bool fileThereWhenStopped = false;
    // The change notice of the sound property is the moment to look at the disk. Each notice
    // overwrites the flag, so one coming after the file's removal would fail the test. The lambda
    // refers to locals and is disconnected before they go.
    const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
        if (property == DashboardProperty::activeVoiceOperationHistorySound) fileThereWhenStopped = std::filesystem::exists(file);
    });
    dashboard.deleteVoiceOperationHistoryEntry(ids[1]);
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

}  // namespace
}  // namespace mirelunefeature
