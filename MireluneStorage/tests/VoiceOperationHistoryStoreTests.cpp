/*
 * Drives the history store through real files and SQLite and, in places, a killed child process, a
 * file size limit or a small disk, then checks what the store returns against what lies on the
 * disk. The usual path is to put files or settings in place, open a store, append, and read back
 * pages, counts and files. Stores opened within one test share its temporary home, clock and
 * defaults, so a second store sees the first one's data. Opening does work of its own (import,
 * integrity check, sweep), which is why files are often prepared before it.
 */
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/SmallFilesystem.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include "HistoryEntrySamples.h"
#include "VoiceOperationHistoryDatabase.h"

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace mirelunestorage {
namespace {

namespace fs = std::filesystem;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryKind;
using keelbase::VoiceOperationHistoryRetention;

// 2024-06-15 12:00:00 UTC, a day without a clock change.
constexpr base::Date now = base::Date::fromUnixSeconds(1718452800);
constexpr double hour = 3600;

// Builds an id whose place in byte order is known beforehand. The serial goes into the last four
// bytes, highest byte first, so ids with the same first byte sort by serial: 200 ends in 00 C8 and
// 300 in 01 2C. Equal arguments give equal ids.
base::UUID makeID(std::uint8_t first, std::uint32_t serial = 0) {
    base::UUID id;
    id.bytes[0] = first;
    id.bytes[12] = static_cast<std::uint8_t>(serial >> 24);
    id.bytes[13] = static_cast<std::uint8_t>(serial >> 16);
    id.bytes[14] = static_cast<std::uint8_t>(serial >> 8);
    id.bytes[15] = static_cast<std::uint8_t>(serial);
    return id;
}

VoiceOperationHistoryEntry makeEntry(base::UUID id, base::Date createdAt, std::optional<std::string> recording = std::nullopt) {
    VoiceOperationHistoryEntry entry;
    entry.id = id;
    entry.kind = VoiceOperationHistoryKind::rawRecognition;
    entry.createdAt = createdAt;
    entry.originalTranscript = "hello there";
    entry.finalText = "Hello there.";
    entry.audioRecordingFilename = std::move(recording);
    return entry;
}

void writeFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << contents;
}

// A file that cannot be opened reads as an empty string instead of failing.
std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

std::vector<base::UUID> idsOf(const std::vector<VoiceOperationHistoryEntry>& entries) {
    std::vector<base::UUID> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
}

// Every test runs in a temporary home with a manual clock, an in-memory defaults store and
// the UTC calendar.
class HistoryStoreIntegrationTest : public ::testing::Test {
protected:
    HistoryStoreIntegrationTest() : scheduler_(now), defaults_(platform::testing::inMemoryDefaults()) {
        platform::Scheduler::setShared(&scheduler_);
    }
    // Runs after the test body's stores are gone and before scheduler_ is destroyed, so the shared
    // pointer is not left pointing at a dead clock.
    ~HistoryStoreIntegrationTest() override { platform::Scheduler::setShared(nullptr); }

    // Every call makes a separate store on the same path and defaults. open()->append(...) opens,
    // writes and closes in one statement, while a named store stays open beside later ones. A
    // failed opening throws base::Error.
    std::unique_ptr<VoiceOperationHistoryStore> open() {
        return std::make_unique<VoiceOperationHistoryStore>(StoragePaths::voiceOperationHistoryStoreURL(), *defaults_,
                                                            base::Calendar::withTimeZone("UTC"));
    }
    // Writes the raw text past the store, so pruning waits until a later call on the store reads
    // the setting, and texts that are no policy can be tried.
    void storeRetention(const std::string& raw) { StorageKeys.voiceOperationHistoryRetention.write(raw, *defaults_); }
    fs::path audio(const std::string& name) const { return StoragePaths::voiceOperationHistoryAudioDirectory() / name; }
    void writeRecording(const std::string& name, std::size_t bytes = 10) { writeFile(audio(name), std::string(bytes, 'a')); }

    platform::testing::ScopedHome home_;
    platform::testing::ManualScheduler scheduler_;
    std::unique_ptr<platform::UserDefaults> defaults_;
};

// Dates decide before ids: 0xFF comes first for being ten seconds newer and 0x01 last for being
// ten seconds older, the reverse of their byte order. 0x80 is appended before 0x7F so that
// insertion order cannot pass for the tie-break.
TEST_F(HistoryStoreIntegrationTest, PagesNewestFirstWithEqualDatesInIdByteOrder) {
    auto store = open();
    // 0x80 sorts after 0x7F only when ids compare as unsigned bytes.
    store->append(makeEntry(makeID(0x80), now));
    store->append(makeEntry(makeID(0x7F), now));
    store->append(makeEntry(makeID(0x01), now.addingSeconds(-10)));
    store->append(makeEntry(makeID(0xFF), now.addingSeconds(10)));

    EXPECT_EQ(idsOf(store->loadEntries(100, 0)),
              (std::vector<base::UUID>{makeID(0xFF), makeID(0x7F), makeID(0x80), makeID(0x01)}));
    EXPECT_EQ(store->totalCount(), 4);
}

// Pages asked one after another follow each other by their sort key; what they give is what
// the positions give, across dates shared over a page's end and after changes between pages.
TEST_F(HistoryStoreIntegrationTest, PagesAskedInTurnGiveWhatTheirPositionsHold) {
    auto store = open();
    // Three entries share each second, because index / 3 is an integer division. 7919 % 60 is 59,
    // which has no factor in common with 60, so the serials run 0, 59, 58 and on through all sixty
    // without a repeat. Pages of seven end inside such a group: positions 6, 7 and 8 have one
    // date, and the first page ends at 6.
    for (std::uint32_t index = 0; index < 60; ++index)
        store->append(makeEntry(makeID(0x20, index * 7919 % 60), now.addingSeconds(-static_cast<double>(index / 3))));
    struct Case {
        const char* name;
        std::function<void(const base::UUID& newest)> changeAfterSecondPage;
    };
    // The cases run on one store and build on each other. The second adds an entry at the front,
    // so position 14 then holds what was at 13; the third removes that same entry, the newest by
    // then, and the positions move back.
    const Case cases[] = {
        {"no change", [](const base::UUID&) {}},
        {"an entry added by this store", [&](const base::UUID&) { store->append(makeEntry(makeID(0x30), now.addingSeconds(5))); }},
        {"an entry removed by another connection", [&](const base::UUID& newest) { open()->deleteEntry(newest); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::UUID newest = store->loadEntries(1, 0).at(0).id;
        std::vector<base::UUID> fromThirdPage;
        // The change falls between the second page, positions 7 to 13, and the third, so a place
        // remembered from the second page no longer matches offset 14. With 60 entries the page at
        // 56 holds four, and the empty one at 63 ends the loop.
        for (std::int64_t offset = 0;; offset += 7) {
            if (offset == 14) c.changeAfterSecondPage(newest);
            const auto page = idsOf(store->loadEntries(7, offset));
            if (page.empty()) break;
            if (offset >= 14) fromThirdPage.insert(fromThirdPage.end(), page.begin(), page.end());
        }
        const auto all = idsOf(store->loadEntries(1000, 0));
        ASSERT_GT(all.size(), 14u);
        EXPECT_EQ(fromThirdPage, std::vector<base::UUID>(all.begin() + 14, all.end()));
    }
}

// Dates fall by a second per index, so position and serial agree: offset 200 starts at serial 200
// and holds the remaining 50 although 100 were asked for. An offset equal to the count gives an
// empty page, not an error.
TEST_F(HistoryStoreIntegrationTest, LastPageHoldsTheOldestEntries) {
    auto store = open();
    for (std::uint32_t index = 0; index < 250; ++index)
        store->append(makeEntry(makeID(0x10, index), now.addingSeconds(-static_cast<double>(index))));

    auto page = store->loadEntries(100, 200);
    ASSERT_EQ(page.size(), 50u);
    EXPECT_EQ(page.front().id, makeID(0x10, 200));
    EXPECT_EQ(page.back().id, makeID(0x10, 249));
    EXPECT_EQ(store->totalCount(), 250);
    EXPECT_TRUE(store->loadEntries(100, 250).empty());
}

TEST_F(HistoryStoreIntegrationTest, ReplacingAnEntryKeepsTheCountAndOnlyTheRecordingStillNamed) {
    struct Case {
        const char* name;
        std::optional<std::string> oldRecording;
        std::optional<std::string> newRecording;
        bool oldFileKept;
    };
    const Case cases[] = {
        {"another recording", "old.wav", "new.wav", false},
        {"no recording any more", "old.wav", std::nullopt, false},
        {"the same recording", "old.wav", "old.wav", true},
        {"a recording added", std::nullopt, "new.wav", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(StoragePaths::applicationSupportRoot());
        auto store = open();
        // old.wav is written even when the first entry names no recording. In that case it must
        // stay: replacing removes the file that the replaced entry named, not whatever file lacks
        // an entry.
        writeRecording("old.wav");
        store->append(makeEntry(makeID(1), now, testCase.oldRecording));
        auto changed = makeEntry(makeID(1), now, testCase.newRecording);
        changed.finalText = "Changed.";
        store->append(changed);

        EXPECT_EQ(store->totalCount(), 1);
        EXPECT_EQ(store->loadEntries(10, 0), std::vector<VoiceOperationHistoryEntry>{changed});
        EXPECT_EQ(fs::exists(audio("old.wav")), testCase.oldFileKept);
    }
}

TEST_F(HistoryStoreIntegrationTest, DeletingRemovesTheEntryAndItsRecordingOnly) {
    auto store = open();
    writeRecording("one.wav");
    writeRecording("two.wav");
    writeRecording("stray.wav");
    store->append(makeEntry(makeID(1), now, "one.wav"));
    store->append(makeEntry(makeID(2), now, "two.wav"));

    store->deleteEntry(makeID(9));
    EXPECT_EQ(store->totalCount(), 2);
    EXPECT_TRUE(fs::exists(audio("one.wav")));

    store->deleteEntry(makeID(1));
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), std::vector<base::UUID>{makeID(2)});
    EXPECT_FALSE(fs::exists(audio("one.wav")));
    // Deleting one entry does not search the folder for recordings without a row, unlike deleteAll
    // below.
    EXPECT_TRUE(fs::exists(audio("stray.wav")));

    // Deleting everything leaves no recording behind, named or not.
    store->deleteAll();
    EXPECT_EQ(store->totalCount(), 0);
    EXPECT_FALSE(fs::exists(audio("two.wav")));
    EXPECT_FALSE(fs::exists(audio("stray.wav")));
    EXPECT_TRUE(fs::is_directory(StoragePaths::voiceOperationHistoryAudioDirectory()));
}

// The cutoff is 24 hours before now. The entry of 25 hours goes with its recording, the one of 23
// hours stays, and the one of exactly 24 hours stays too, so an entry must be strictly older than
// the cutoff to go.
TEST_F(HistoryStoreIntegrationTest, OneDayRetentionRemovesOnlyWhatIsOlderThanTheCutoff) {
    auto store = open();
    writeRecording("expired.wav");
    store->append(makeEntry(makeID(1), now.addingSeconds(-25 * hour), "expired.wav"));
    store->append(makeEntry(makeID(2), now.addingSeconds(-23 * hour)));
    store->append(makeEntry(makeID(3), now.addingSeconds(-24 * hour)));

    store->setRetentionPolicy(VoiceOperationHistoryRetention::never);
    EXPECT_EQ(store->totalCount(), 3);

    storeRetention("oneDay");
    // The setting was changed without the store's knowledge, so it is this append that reads it
    // and prunes.
    store->append(makeEntry(makeID(4), now));
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), (std::vector<base::UUID>{makeID(4), makeID(2), makeID(3)}));
    EXPECT_FALSE(fs::exists(audio("expired.wav")));
}

TEST_F(HistoryStoreIntegrationTest, SettingTheRetentionPrunesAtOnceAndUnknownTextMeansNever) {
    auto store = open();
    store->append(makeEntry(makeID(1), now.addingSeconds(-40 * 24 * hour)));

    // No policy has this name. Falling back to never is the choice that loses nothing: the append
    // below leaves an entry of 40 days in place, where a guessed limit could delete it for good.
    storeRetention("forever");
    EXPECT_EQ(store->retentionPolicy(), VoiceOperationHistoryRetention::never);
    store->append(makeEntry(makeID(2), now));
    EXPECT_EQ(store->totalCount(), 2);

    store->setRetentionPolicy(VoiceOperationHistoryRetention::oneMonth);
    EXPECT_EQ(StorageKeys.voiceOperationHistoryRetention.read(*defaults_), "oneMonth");
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), std::vector<base::UUID>{makeID(2)});
}

TEST_F(HistoryStoreIntegrationTest, PruningRemovesAtMostFiveThousandEntriesPerRun) {
    auto store = open();
    for (std::uint32_t index = 0; index < 6000; ++index)
        store->append(makeEntry(makeID(0x20, index), now.addingSeconds(-48 * hour - index)));
    storeRetention("oneDay");

    // One append triggers one run: 6,000 old entries and the new one make 6,001, and 5,000 removed
    // leave 1,001. The next append makes 1,002 and removes the remaining 1,000 old ones, which
    // leaves the two new entries.
    store->append(makeEntry(makeID(1), now));
    EXPECT_EQ(store->totalCount(), 1001);
    store->append(makeEntry(makeID(2), now));
    EXPECT_EQ(store->totalCount(), 2);
}

TEST_F(HistoryStoreIntegrationTest, LegacyHistoryFileIsImportedOnceThenArchived) {
    const std::string first = R"({"id":"00000000-0000-0000-0000-000000000001","kind":"rawRecognition","createdAt":700000000,"originalTranscript":"a","finalText":"A"})";
    const std::string second = R"({"id":"00000000-0000-0000-0000-000000000002","kind":"aiAutomation","createdAt":700000100,"originalTranscript":"b","finalText":"B","automationMethod":"scriptAutomation"})";
    enum class Left { archived, inPlace };
    struct Case {
        const char* name;
        std::string contents;
        bool storeAlreadyFilled;
        bool archiveAlreadyThere;
        std::int64_t count;
        Left file;
    };
    // A file with contents that do not decode is archived all the same with nothing imported, so
    // later openings do not meet it again. An empty file stays, and so does one beside a store
    // that already has entries: the count of 1 there is the entry made beforehand, not an import.
    // An older archive gives way to the file just imported.
    const Case cases[] = {
        {"wrapped", R"({"schemaVersion":1,"entries":[)" + first + "," + second + "]}", false, false, 2, Left::archived},
        {"bare array", "[" + first + "," + second + "]", false, false, 2, Left::archived},
        {"without schemaVersion", R"({"entries":[)" + first + "," + second + "]}", false, false, 0, Left::archived},
        {"not JSON", "history", false, false, 0, Left::archived},
        {"empty file", "", false, false, 0, Left::inPlace},
        {"next to a filled store", "[" + first + "]", true, false, 1, Left::inPlace},
        {"archive already there", "[" + first + "]", false, true, 1, Left::archived},
    };
    const fs::path legacy = StoragePaths::voiceOperationHistoryURL();
    const fs::path archive = legacy.string() + ".migrated";
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(StoragePaths::applicationSupportRoot());
        if (testCase.storeAlreadyFilled) open()->append(makeEntry(makeID(0x55), now));
        if (testCase.archiveAlreadyThere) writeFile(archive, "older archive");
        writeFile(legacy, testCase.contents);

        auto store = open();
        EXPECT_EQ(store->totalCount(), testCase.count);
        if (testCase.file == Left::archived) {
            EXPECT_FALSE(fs::exists(legacy));
            EXPECT_EQ(readFile(archive), testCase.contents);
        } else {
            EXPECT_EQ(readFile(legacy), testCase.contents);
            EXPECT_FALSE(fs::exists(archive));
        }
        // Opening again imports nothing more.
        store.reset();
        // The files left in place are met a second time here, and the count must still not change.
        EXPECT_EQ(open()->totalCount(), testCase.count);
    }
}

TEST_F(HistoryStoreIntegrationTest, ImportedEntriesKeepEveryField) {
    writeFile(StoragePaths::voiceOperationHistoryURL(),
              R"([{"id":"7F000000-0000-0000-0000-00000000000A","kind":"polishedRecognition","createdAt":700000000.5,)"
              R"("originalTranscript":"a","cleanedTranscript":"b","finalText":"C","asrDurationMilliseconds":12,)"
              R"("speechDurationSeconds":1.25,"failureStatus":{"llmFailure":{"message":"down"}}}])");
    auto entries = open()->loadEntries(10, 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id.uuidString(), "7F000000-0000-0000-0000-00000000000A");
    EXPECT_EQ(entries[0].kind, VoiceOperationHistoryKind::polishedRecognition);
    EXPECT_EQ(entries[0].createdAt, base::Date{700000000.5});
    EXPECT_EQ(entries[0].cleanedTranscript, "b");
    EXPECT_EQ(entries[0].asrDurationMilliseconds, 12);
    EXPECT_EQ(entries[0].speechDurationSeconds, 1.25);
    EXPECT_EQ(entries[0].failureStatus, keelbase::VoiceOperationHistoryFailureStatus::llmFailure("down"));
}

TEST_F(HistoryStoreIntegrationTest, RecordingSizesCountOnlyFilesThatEntriesName) {
    auto store = open();
    writeRecording("thousand.wav", 1000);
    writeRecording("stray.wav", 500);
    store->append(makeEntry(makeID(1), now, "thousand.wav"));
    store->append(makeEntry(makeID(2), now, "missing.wav"));
    store->append(makeEntry(makeID(3), now));
    // The 1,000 bytes come from thousand.wav alone: stray.wav has no entry, missing.wav has an
    // entry but no file and counts as zero, and the third entry names nothing.
    EXPECT_EQ(store->audioRecordingTotalBytes(), 1000);
}

TEST_F(HistoryStoreIntegrationTest, NamesThatLeaveTheAudioFolderTouchNothing) {
    const fs::path history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    const fs::path outside = history / "x";
    const fs::path nested = audio("a") / "b";
    // Both files really exist, 100 bytes each, so a name that got through would show as counted
    // bytes or as a missing file. nested is what a/b would reach from the audio folder.
    writeFile(outside, std::string(100, 'x'));
    writeFile(nested, std::string(100, 'x'));
    const std::string names[] = {"../x", "a/b", "..", "", "."};

    for (const auto& name : names) EXPECT_EQ(VoiceOperationHistoryStore::audioRecordingURL(name), std::nullopt) << name;
    EXPECT_EQ(VoiceOperationHistoryStore::audioRecordingURL("take.wav"), audio("take.wav"));

    auto store = open();
    std::uint32_t serial = 0;
    for (const auto& name : names) store->append(makeEntry(makeID(1, ++serial), now, name));
    EXPECT_EQ(store->audioRecordingTotalBytes(), 0);
    // Replacing, deleting one, and deleting all would each remove the named file.
    store->append(makeEntry(makeID(1, 1), now, "other.wav"));
    store->deleteEntry(makeID(1, 2));
    for (const auto& name : names) VoiceOperationHistoryStore::deleteAudioRecording(name);
    store->deleteAll();

    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_TRUE(fs::exists(history / "voice-operation-history.store"));
    EXPECT_TRUE(fs::is_directory(StoragePaths::voiceOperationHistoryAudioDirectory()));
}

TEST_F(HistoryStoreIntegrationTest, OpeningFailsAndLeavesWhatIsInTheWay) {
    struct Case {
        const char* name;
        fs::path file;
        std::string message;
    };
    const fs::path history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    const Case cases[] = {
        {"not a database", StoragePaths::voiceOperationHistoryStoreURL(), "the history file is damaged and is left as it is"},
        {"a file in place of the folder", history, "a file is in the way of the history folder"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(StoragePaths::applicationSupportRoot());
        // 4,096 bytes of the letter z lack the header that starts an SQLite file. In the second
        // case the path that should be a folder is this plain file, so the opening fails before
        // there is a database to read.
        const std::string contents(4096, 'z');
        writeFile(testCase.file, contents);
        try {
            open();
            ADD_FAILURE() << "opening succeeded";
        } catch (const base::Error& error) {
            EXPECT_EQ(error.message(), testCase.message);
        }
        EXPECT_EQ(readFile(testCase.file), contents);
        auto entries = std::distance(fs::directory_iterator(testCase.file.parent_path()), fs::directory_iterator());
        EXPECT_EQ(entries, 1) << "nothing is created beside it";
    }
}

fs::perms permissionsOf(const fs::path& path) { return fs::symlink_status(path).permissions() & fs::perms::mask; }

TEST_F(HistoryStoreIntegrationTest, FoldersAndDatabaseFilesAreTheUsersAloneUnderTheUsualUmask) {
    // Under 022 a plain creation would give 0755 folders and 0644 files, so modes limited to the
    // owner have to come from the store. The umask belongs to the whole process and is put back
    // before the checks, so a failing one cannot leave it changed for later tests.
    const mode_t previous = ::umask(022);
    auto store = open();
    store->append(makeEntry(makeID(1), now));
    VoiceOperationHistoryStore::ensureAudioDirectoryExists();
    ::umask(previous);

    const fs::path history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    for (const fs::path& folder : {StoragePaths::applicationSupportRoot(), history.parent_path(), history,
                                   StoragePaths::voiceOperationHistoryAudioDirectory()})
        EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all) << folder;
    const fs::perms ownerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
    // The store must still be open here: SQLite keeps -wal and -shm beside a database in
    // write-ahead mode while it is in use and removes them when the last connection closes
    // cleanly.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = StoragePaths::voiceOperationHistoryStoreURL().string() + suffix;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(permissionsOf(file), ownerReadWrite) << file;
    }
}

TEST_F(HistoryStoreIntegrationTest, ADamagedStoreIsFoundByTheOpeningsCheckAndLeftAsItIs) {
    const fs::path file = StoragePaths::voiceOperationHistoryStoreURL();
    {
        // The inner scope closes the store, which brings the write-ahead log into the main file,
        // so the bytes read below are the whole database. 200 rows of over 300 bytes take more
        // than 60,000 bytes, past the 32,768 that the size check asks for.
        auto store = open();
        for (std::uint32_t serial = 0; serial < 200; ++serial) {
            auto entry = makeEntry(makeID(1, serial), now);
            entry.finalText = std::string(300, 'x');
            store->append(entry);
        }
    }
    // One page in the middle of the table overwritten, as a failing disk would.
    std::string contents = readFile(file);
    ASSERT_GT(contents.size(), 8u * 4096);
    // Bytes 20,480 to 24,575 are replaced. The start of the file with SQLite's header stays whole,
    // so opening does not throw and the damage is left for the check to find.
    std::fill_n(contents.begin() + 5 * 4096, 4096, '\xA5');
    writeFile(file, contents);

    auto store = open();
    store->append(makeEntry(makeID(2), now));  // waits for the check
    ASSERT_TRUE(store->openFailureReason());
    EXPECT_NE(store->openFailureReason()->find("damaged"), std::string::npos) << *store->openFailureReason();
    // After the failed check the store gives no rows at all, not even those still legible. The
    // append above left no trace either, as the comparison of the file's bytes at the end shows.
    EXPECT_TRUE(store->loadEntries(10, 0).empty());
    store.reset();
    EXPECT_EQ(readFile(file), contents);
}

TEST_F(HistoryStoreIntegrationTest, TheDatabaseIsNeverOpenedThroughALink) {
    const fs::path elsewhere = home_.path() / "elsewhere.store";
    // The link's target does not exist. A database created through the link would make
    // elsewhere.store appear, so its absence shows that the link was not followed.
    fs::create_directories(StoragePaths::voiceOperationHistoryStoreURL().parent_path());
    fs::create_symlink(elsewhere, StoragePaths::voiceOperationHistoryStoreURL());
    EXPECT_THROW(open(), base::Error);
    EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(HistoryStoreIntegrationTest, RecordingsThatNoEntryNamesAreSweptAndLinksLeftAlone) {
    const fs::path outside = home_.path() / "outside.wav";
    writeFile(outside, std::string(700, 'o'));
    {
        auto store = open();
        writeRecording("kept.wav", 100);
        store->append(makeEntry(makeID(1), now, "kept.wav"));
    }

    // Left behind by a process that died between writing a recording and committing its row.
    writeRecording("orphan.wav");
    // Dated a minute back, so that the file is clearly older than the opening whose sweep has to
    // remove it.
    fs::last_write_time(audio("orphan.wav"), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    fs::create_symlink(outside, audio("link.wav"));
    fs::create_directories(audio("folder"));
    auto store = open();
    store->openIfClosed();  // waits for the opening's sweep
    EXPECT_FALSE(fs::exists(audio("orphan.wav")));
    // kept.wav stays because its row from the first store names it. The link and the folder stay
    // although no row does, because the sweep takes plain files.
    EXPECT_TRUE(fs::exists(audio("kept.wav")));
    EXPECT_TRUE(fs::is_symlink(audio("link.wav")));
    EXPECT_TRUE(fs::is_directory(audio("folder")));

    // A link named by an entry counts nothing: its target is not a recording of ours.
    fs::create_symlink(outside, audio("named-link.wav"));
    store->append(makeEntry(makeID(2), now, "named-link.wav"));
    EXPECT_EQ(store->audioRecordingTotalBytes(), 100);

    // Written after the opening's sweep is over, so deleteAll has to find it without a row
    // pointing to it.
    writeRecording("late-orphan.wav");
    store->deleteAll();
    for (const char* gone : {"kept.wav", "late-orphan.wav"}) EXPECT_FALSE(fs::exists(audio(gone))) << gone;
    EXPECT_TRUE(fs::is_symlink(audio("link.wav")));
    EXPECT_EQ(readFile(outside), std::string(700, 'o'));
}

TEST_F(HistoryStoreIntegrationTest, HostileLegacyFilesAreRefusedAndKeptInPlace) {
    const fs::path legacy = StoragePaths::voiceOperationHistoryURL();
    const fs::path archive = legacy.string() + ".migrated";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Reading a FIFO without a writer would block the opening, /dev/zero would never end, and the
    // sparse file takes almost no room on the disk but 300 MiB of memory if read whole. The
    // refusal therefore cannot wait for the end of the contents.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(legacy.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", legacy); }},
        {"a 300 MiB sparse file", [&] {
             writeFile(legacy, "[");
             fs::resize_file(legacy, 300ull * 1024 * 1024);
         }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(StoragePaths::applicationSupportRoot());
        fs::create_directories(legacy.parent_path());
        testCase.make();
        EXPECT_EQ(open()->totalCount(), 0);
        EXPECT_TRUE(fs::exists(fs::symlink_status(legacy)));
        EXPECT_FALSE(fs::exists(archive));
    }
}

// Appends entries with recordings without end, reporting each serial once its append returned.
[[noreturn]] void appendUntilKilled(VoiceOperationHistoryStore& store, int report, std::uint32_t firstSerial,
                                    const std::function<void(const std::string&)>& writeRecording) {
    // The order of the steps matters. The recording is there before its row, so a kill in between
    // leaves a file without a row, which a later opening sweeps, and not a row without a file. The
    // serial goes into the pipe after append has returned, so what the parent reads is a promise
    // already given.
    for (std::uint32_t serial = firstSerial;; ++serial) {
        const std::string name = "take-" + std::to_string(serial) + ".wav";
        writeRecording(name);
        store.append(makeEntry(makeID(2, serial), now, name));
        if (::write(report, &serial, sizeof serial) != sizeof serial) ::_exit(1);
    }
}

TEST_F(HistoryStoreIntegrationTest, AProcessKilledDuringAppendsLeavesASoundStoreThatLosesNoReturnedAppend) {
    std::set<base::UUID> returned;
    std::mt19937 random(11);
    for (std::uint32_t round = 0; round < 20; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            try {
                auto store = open();
                // Rounds start 100,000 serials apart, so round 3 begins at 300,000 and does not
                // replace rows of an earlier round.
                appendUntilKilled(*store, pipe[1], round * 100000, [this](const std::string& name) { writeRecording(name); });
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(pipe[1]);
        // The parent waits for 1 to 40 finished appends and then up to 3 milliseconds more, so
        // that the kill lands at varying points within an append. Since the parent has closed its
        // own write end, read returns 0 if the child ends early, and the loop stops instead of
        // hanging.
        const int burst = std::uniform_int_distribution<int>(1, 40)(random);
        std::uint32_t serial = 0;
        for (int i = 0; i < burst && ::read(pipe[0], &serial, sizeof serial) == sizeof serial; ++i)
            returned.insert(makeID(2, serial));
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own in round " << round;
    }
    ASSERT_FALSE(returned.empty());

    {
        // Opened without the store, so the check runs before the store's own opening works on the
        // file. For a sound database SQLite gives one row with the text ok. The scope closes this
        // connection again before the store opens.
        detail::HistoryDatabase database(StoragePaths::voiceOperationHistoryStoreURL());
        auto check = database.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.text(0), "ok");
    }
    // The next start of the program comes later than the recordings of the killed ones.
    for (const auto& item : fs::directory_iterator(StoragePaths::voiceOperationHistoryAudioDirectory()))
        fs::last_write_time(item.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    auto store = open();
    store->openIfClosed();  // waits for the opening's sweep
    const auto entries = store->loadEntries(1'000'000, 0);
    std::set<base::UUID> stored;
    std::set<std::string> named;
    for (const auto& entry : entries) {
        stored.insert(entry.id);
        named.insert(*entry.audioRecordingFilename);
    }
    // Checked in one direction: the store may also hold entries whose append was committed but not
    // reported before the kill.
    for (const auto& id : returned) EXPECT_TRUE(stored.contains(id)) << id.uuidString();
    for (const auto& item : fs::directory_iterator(StoragePaths::voiceOperationHistoryAudioDirectory()))
        EXPECT_TRUE(named.contains(item.path().filename().string())) << item.path();
}

TEST_F(HistoryStoreIntegrationTest, AFullDiskIsLoggedOnceAndExposedUntilASaveSucceeds) {
    auto store = open();
    store->append(makeEntry(makeID(1), now));
    EXPECT_EQ(store->saveFailingSince(), std::nullopt);
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the size limit comes back to SQLite as an error instead
    // of ending the process. The old limits are kept so that they can be put back.
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto limitFileSizes = [&](bool limited) {
        rlimit limit = unlimited;
        if (limited) limit.rlim_cur = 1 << 20;  // the database's files stop growing; the captured log does not reach it
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    // Twelve texts of 256 KiB make 3 MiB against a limit of 1 MiB, so several saves in a row fail.
    // The first ones may still fit, which is why the count is checked to be below countBefore + 12
    // and not equal to countBefore.
    const auto appendLarge = [&](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t serial = first; serial < first + count; ++serial) {
            auto entry = makeEntry(makeID(2, serial), now);
            entry.originalTranscript = std::string(256 * 1024, 't');
            store->append(entry);
        }
    };

    // The second run shows that the state starts afresh after a successful save: the line is
    // logged again, and saveFailingSince gives the later time, since the clock has moved on by 60
    // seconds.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const auto countBefore = store->totalCount();
        ::testing::internal::CaptureStdout();
        limitFileSizes(true);
        appendLarge(static_cast<std::uint32_t>(run) * 100, 12);
        limitFileSizes(false);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(store->saveFailingSince(), scheduler_.now());
        ASSERT_TRUE(store->saveFailureReason());
        EXPECT_NE(log.find("(" + *store->saveFailureReason() + ")"), std::string::npos) << "the reason the log gave";
        EXPECT_LT(store->totalCount(), countBefore + 12);
        const std::string line = "Mirelune: The history could not be saved (";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged more than once:\n" << log;
        EXPECT_NE(log.find("later failures are not logged until a save succeeds."), std::string::npos) << log;

        scheduler_.advance(platform::Duration(60));
        store->append(makeEntry(makeID(3, static_cast<std::uint32_t>(run)), scheduler_.now()));
        EXPECT_EQ(store->saveFailingSince(), std::nullopt);
        EXPECT_EQ(store->saveFailureReason(), std::nullopt);
        EXPECT_EQ(store->loadEntries(1, 0).at(0).id, makeID(3, static_cast<std::uint32_t>(run)));
    }
}

// The data folder on a disk of 2 MiB of its own, which a test fills or makes read-only for real.
class HistoryStoreOnSmallDiskTest : public HistoryStoreIntegrationTest {
protected:
    // Gives back a store even when the opening fails, where open() throws, so a test can read the
    // reason and try again on the same object.
    std::unique_ptr<VoiceOperationHistoryStore> openKeepingFailure() {
        return VoiceOperationHistoryStore::openKeepingFailure(StoragePaths::voiceOperationHistoryStoreURL(), *defaults_);
    }
    // Lies under the temporary home, so home_ must exist first; as a member of the derived class
    // the disk is made after it and released before it.
    platform::testing::SmallFilesystem disk_{home_.path() / ".local/share", 2 << 20};
};

// An opening says what stopped it in the words a save uses, and the history is there once the
// cause is gone: a full or read-only disk at the first start, and under a history made before.
MIRELUNE_OWN_MOUNT_NAMESPACE_TEST_F(HistoryStoreDiskIntegrationTest, HistoryStoreOnSmallDiskTest, AnOpeningOnAFullOrReadOnlyDiskSaysSoAndOpensOnceItIsNot) {
    enum class Spoil { fill, readOnly };
    struct Case {
        const char* name;
        bool madeBefore;
        Spoil spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk at the first start", false, Spoil::fill, "the disk is full"},
        {"a full disk under a history made before", true, Spoil::fill, "the disk is full"},
        {"a read-only disk at the first start", false, Spoil::readOnly, "the disk is read-only"},
        {"a read-only disk under a history made before", true, Spoil::readOnly, "the disk is read-only"},
    };
    const fs::path mirelune = StoragePaths::applicationSupportRoot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mirelune);
        std::vector<base::UUID> stored;
        if (c.madeBefore) {
            auto store = open();
            store->append(makeEntry(makeID(1), now));
            stored.push_back(makeID(1));
        } else {
            // The folder is made while the disk still allows it, so the opening gets past that
            // step before the full or read-only disk stops it.
            fs::create_directories(StoragePaths::voiceOperationHistoryStoreURL().parent_path());
        }
        // From here to the cure below the checks are EXPECTs, which go on after a failure, so the
        // disk is restored for the next case even then.
        c.spoil == Spoil::fill ? disk_.fill() : disk_.setReadOnly(true);

        ::testing::internal::CaptureStdout();
        auto store = openKeepingFailure();
        store->openIfClosed();
        store->append(makeEntry(makeID(2), now));  // tries the opening again
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(store->openFailureReason(), c.reason);
        EXPECT_NE(log.find("The history cannot be opened (" + std::string(c.reason) + ")"), std::string::npos) << log;
        // An append that finds the history closed counts as a failure to open, not as a failed
        // save, so this reason stays unset.
        EXPECT_EQ(store->saveFailureReason(), std::nullopt);

        c.spoil == Spoil::fill ? disk_.makeRoom() : disk_.setReadOnly(false);
        store->openIfClosed();
        EXPECT_EQ(store->openFailureReason(), std::nullopt);
        // Nothing for a first start, and entry 1 for a history made before. Entry 2, appended
        // while the disk was spoiled, is not kept aside and written later.
        EXPECT_EQ(idsOf(store->loadEntries(10, 0)), stored);
    }
}

// A save on a disk that filled while the history was open says what an opening would.
MIRELUNE_OWN_MOUNT_NAMESPACE_TEST_F(HistoryStoreDiskIntegrationTest, HistoryStoreOnSmallDiskTest, ASaveOnAFullDiskSaysTheDiskIsFull) {
    auto store = open();
    store->append(makeEntry(makeID(1), now));
    disk_.fill();
    auto large = makeEntry(makeID(2), now);
    large.originalTranscript = std::string(256 * 1024, 't');
    ::testing::internal::CaptureStdout();
    store->append(large);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(store->saveFailureReason(), "the disk is full");
    // The failed save leaves no partial row, and the history can still be read while the disk is
    // full.
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), std::vector<base::UUID>{makeID(1)});
    disk_.makeRoom();
    store->append(large);
    EXPECT_EQ(store->saveFailureReason(), std::nullopt);
}

TEST_F(HistoryStoreIntegrationTest, EnsuringTheAudioFolderReportsAFileInTheWay) {
    VoiceOperationHistoryStore::ensureAudioDirectoryExists();
    EXPECT_TRUE(fs::is_directory(StoragePaths::voiceOperationHistoryAudioDirectory()));
    fs::remove(StoragePaths::voiceOperationHistoryAudioDirectory());
    writeFile(StoragePaths::voiceOperationHistoryAudioDirectory(), "");
    EXPECT_THROW(VoiceOperationHistoryStore::ensureAudioDirectoryExists(), base::Error);
}

TEST_F(HistoryStoreIntegrationTest, ASecondStoreOnTheSameFileClearsWhileTheFirstStaysUsable) {
    writeRecording("one.wav");
    // Stays open across the other store's deleteAll, so a count kept in memory from before would
    // show below as 2 instead of 0.
    auto dashboard = open();
    dashboard->append(makeEntry(makeID(1), now, "one.wav"));
    dashboard->append(makeEntry(makeID(2), now));

    open()->deleteAll();

    EXPECT_EQ(dashboard->totalCount(), 0);
    EXPECT_FALSE(fs::exists(audio("one.wav")));
    dashboard->append(makeEntry(makeID(3), now));
    EXPECT_EQ(idsOf(dashboard->loadEntries(10, 0)), std::vector<base::UUID>{makeID(3)});
}

// What the sqlite3 command prints for `sql` run on the store's file.
std::string sqliteOutput(const std::string& sql, const std::string& options = "-readonly") {
    std::string command = "sqlite3 " + options + " '" + StoragePaths::voiceOperationHistoryStoreURL().string() + "' \"" + sql + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    // Failures come back as text in the output, so the caller's comparison fails and shows that
    // the tool was the cause.
    if (!pipe) return "(sqlite3 did not start)";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (::pclose(pipe) != 0) output += "(sqlite3 failed)";
    return output;
}

TEST_F(HistoryStoreIntegrationTest, TheCommandLineToolReadsTheSameCountAndOrder) {
    auto store = open();
    store->append(makeEntry(makeID(0x80), now));
    store->append(makeEntry(makeID(0x7F), now));
    store->append(makeEntry(makeID(0x01), now.addingSeconds(5)));

    // Run while the store is still open, so the separate process must see the committed rows too.
    // SQLite compares blobs as unsigned bytes, so ORDER BY id puts 7F before 80 just as the store
    // does.
    const std::string output = sqliteOutput("SELECT count(*) FROM voice_operation_history_record; "
                                            "SELECT hex(id) FROM voice_operation_history_record ORDER BY createdAt DESC, id ASC;");

    std::string expected = std::to_string(store->totalCount()) + "\n";
    for (const auto& entry : store->loadEntries(10, 0)) {
        std::string hex = entry.id.uuidString();
        std::erase(hex, '-');
        expected += hex + "\n";
    }
    EXPECT_EQ(output, expected);
}

// The table is made from the record's column list; what it makes is the stored form files of
// earlier versions have.
TEST_F(HistoryStoreIntegrationTest, TheTableHasTheEstablishedColumns) {
    open()->append(makeEntry(makeID(1), now));
    EXPECT_EQ(sqliteOutput("SELECT sql FROM sqlite_master WHERE name = 'voice_operation_history_record';"),
              platform::testing::fixture("history-table.sql"));
}

// The rows of history-rows.sql are what this version writes for the two entries; a file
// holding them, written by any version of the store, reads back as those entries.
TEST_F(HistoryStoreIntegrationTest, StoredRowsKeepTheirEstablishedValues) {
    const std::vector<VoiceOperationHistoryEntry> newestFirst = {historysamples::fullEntry(), historysamples::minimalEntry()};
    {
        auto store = open();
        for (const auto& entry : newestFirst) store->append(entry);
    }
    // In insert mode the tool prints rows as INSERT statements, so the fixture serves twice: as
    // the expected output here and as the script that fills a new table below.
    EXPECT_EQ(sqliteOutput("SELECT * FROM voice_operation_history_record ORDER BY createdAt DESC;",
                           "-readonly -cmd '.mode insert voice_operation_history_record'"),
              platform::testing::fixture("history-rows.sql"));

    const fs::path file = StoragePaths::voiceOperationHistoryStoreURL();
    // The side files go with the database, since a leftover -wal belongs to the old file and must
    // not meet a new one of the same name.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    // Empty options drop -readonly, because the tool now has to create the file. No output means
    // that the script ran through; a failure would add text.
    EXPECT_EQ(sqliteOutput(".read '" + platform::testing::fixturePath("history-table.sql").string() + "'", ""), "");
    EXPECT_EQ(sqliteOutput(".read '" + platform::testing::fixturePath("history-rows.sql").string() + "'", ""), "");
    EXPECT_EQ(open()->loadEntries(10, 0), newestFirst);
}

}  // namespace
}  // namespace mirelunestorage
