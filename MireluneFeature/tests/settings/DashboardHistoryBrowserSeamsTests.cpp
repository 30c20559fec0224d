#include "settings/DashboardHistoryBrowser.h"

#include <mirelunefeature/dashboard/WavData.h>

#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace mirelunefeature {
namespace {

using Entry = keelbase::VoiceOperationHistoryEntry;
using Failure = keelbase::VoiceOperationHistoryFailureStatus;

// The speech provider's answer `seconds` after the call.
QCoro::Task<sonatra::TranscriptionResult> transcribedAfter(platform::Scheduler& scheduler, double seconds, std::string text) {
    auto pause = scheduler.sleep(platform::Duration{seconds});
    co_await std::move(pause);
    sonatra::TranscriptionResult result;
    result.text = std::move(text);
    co_return result;
}

// A history browser over nothing but its seams: a store of its own in a temporary HOME, the
// manual clock, the history switch in `historyOn`, a speech provider that answers "spoken again"
// five seconds after it is asked, a cleanup that keeps the text and no prompt; the playback's stop
// is written into `asked`, and every change signalled is counted.
struct HistoryBrowserWithoutADashboard {
    HistoryBrowserWithoutADashboard() {
        DashboardHistoryBrowser::Seams seams;
        seams.store = store.get();
        seams.scheduler = &scheduler;
        seams.isHistoryEnabled = [this] { return historyOn; };
        seams.stopPlayback = [this] { asked.push_back("stop playback"); };
        seams.settings = [] { return keelbase::SonatraSettings(); };
        seams.transcribe = [this](dashboard::Frames) { return transcribedAfter(scheduler, 5, "spoken again"); };
        seams.clean = [](const sonatra::TranscriptionResult& transcription, const keelbase::SonatraSettings&) { return transcription.text; };
        browser = std::make_unique<DashboardHistoryBrowser>(std::move(seams));
        QObject::connect(browser.get(), &DashboardHistoryBrowser::changed, [this](DashboardProperty property) { ++signals[property]; });
    }

    // A raw entry whose recognition failed, with a recording of one second of silence.
    Entry addFailedEntry() {
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
        Entry entry;
        entry.id = base::UUID::random();
        entry.createdAt = base::Date{800'000'000.0};
        entry.failureStatus = Failure::asrFailure("offline");
        entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
        const auto wav = *createWavData({sonatra::PCMFrame{base::Bytes(32'000), 16000, 1, 16000}});
        std::ofstream(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename), std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        store->append(entry);
        return entry;
    }
    void advance(double seconds) {
        scheduler.advance(platform::Duration{seconds});
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::unique_ptr<mirelunestorage::VoiceOperationHistoryStore> store =
        mirelunestorage::VoiceOperationHistoryStore::openKeepingFailure(mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL(), *defaults);
    bool historyOn = true;
    std::vector<std::string> asked;
    std::map<DashboardProperty, int> signals;
    std::unique_ptr<DashboardHistoryBrowser> browser;
};

// The browser keeps the page it loads and signals each of its rows that changed: a refresh of a
// store with an entry signals the page, its total and the recordings' size; one more refresh
// that finds the same signals none of them. A playing entry that left the page is stopped
// through the settings side.
TEST(DashboardHistoryBrowserSeamsTest, ARefreshSignalsTheRowsItChangedAndStopsAPlaybackThatLeftThePage) {
    HistoryBrowserWithoutADashboard fixture;
    const Entry entry = fixture.addFailedEntry();
    fixture.browser->refreshVoiceOperationHistoryEntries();
    ASSERT_EQ(fixture.browser->voiceOperationHistoryEntries().size(), 1u);
    EXPECT_EQ(fixture.browser->voiceOperationHistoryEntries().front().id, entry.id);
    EXPECT_EQ(fixture.browser->voiceOperationHistoryEntriesTotalCount(), 1);
    EXPECT_GT(fixture.browser->voiceOperationHistoryAudioSizeBytes(), 0);
    const std::map<DashboardProperty, int> first = fixture.signals;
    for (const DashboardProperty property : {DashboardProperty::voiceOperationHistoryEntries, DashboardProperty::voiceOperationHistoryEntriesTotalCount,
                                             DashboardProperty::voiceOperationHistoryAudioSizeBytes}) {
        EXPECT_EQ(first.count(property), 1u) << static_cast<int>(property);
    }

    fixture.browser->refreshVoiceOperationHistoryEntries();
    EXPECT_EQ(fixture.signals, first);
    EXPECT_TRUE(fixture.asked.empty());

    fixture.browser->set_playingVoiceOperationHistoryEntryID(base::UUID::random());
    fixture.browser->refreshVoiceOperationHistoryEntries();
    EXPECT_EQ(fixture.asked, std::vector<std::string>{"stop playback"});
}

// A whole retry runs the recording through the transcription seam and writes the outcome over the
// stored entry, the id marked as retrying meanwhile; with the history switched off before the
// answer nothing is written, and a browser gone before the answer leaves the store as it was.
TEST(DashboardHistoryBrowserSeamsTest, AWholeRetryWritesItsOutcomeOnlyWhileTheHistoryIsOnAndTheBrowserLives) {
    enum class Meanwhile { nothing, historyOff, browserGoes };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        std::string storedFinalText;
        bool storedFailed;
    };
    const Case cases[] = {
        {"kept", Meanwhile::nothing, "spoken again", false},
        {"history switched off", Meanwhile::historyOff, "", true},
        {"browser gone", Meanwhile::browserGoes, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBrowserWithoutADashboard fixture;
        const Entry entry = fixture.addFailedEntry();
        fixture.browser->refreshVoiceOperationHistoryEntries();
        QCoro::Task<void> retry = fixture.browser->retryVoiceOperationHistoryEntry(entry.id);
        EXPECT_EQ(fixture.browser->retryingVoiceOperationHistoryEntryIDs(), std::set<base::UUID>{entry.id});
        if (c.meanwhile == Meanwhile::historyOff) fixture.historyOn = false;
        if (c.meanwhile == Meanwhile::browserGoes) fixture.browser.reset();
        fixture.advance(6);

        const std::vector<Entry> stored = fixture.store->loadEntries(10, 0);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().finalText, c.storedFinalText);
        EXPECT_EQ(stored.front().failureStatus.has_value(), c.storedFailed);
        if (fixture.browser) {
            EXPECT_TRUE(fixture.browser->retryingVoiceOperationHistoryEntryIDs().empty());
            EXPECT_EQ(fixture.browser->voiceOperationHistoryEntries().front().finalText, c.storedFinalText);
        }
    }
}

}  // namespace
}  // namespace mirelunefeature
