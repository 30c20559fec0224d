#include <platform/testing/ManualScheduler.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <cstdio>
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
    HistoryStoreIntegrationTest() : scheduler_(now), defaults_(platform::UserDefaults::inMemory()) {
        platform::Scheduler::setShared(&scheduler_);
    }
    ~HistoryStoreIntegrationTest() override { platform::Scheduler::setShared(nullptr); }

    std::unique_ptr<VoiceOperationHistoryStore> open() {
        return std::make_unique<VoiceOperationHistoryStore>(StoragePaths::voiceOperationHistoryStoreURL(), *defaults_,
                                                            base::Calendar::withTimeZone("UTC"));
    }
    void storeRetention(const std::string& raw) { StorageKeys::voiceOperationHistoryRetention().write(raw, *defaults_); }
    fs::path audio(const std::string& name) const { return StoragePaths::voiceOperationHistoryAudioDirectory() / name; }
    void writeRecording(const std::string& name, std::size_t bytes = 10) { writeFile(audio(name), std::string(bytes, 'a')); }

    platform::testing::ScopedHome home_;
    platform::testing::ManualScheduler scheduler_;
    std::unique_ptr<platform::UserDefaults> defaults_;
};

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
        writeRecording("old.wav");
        auto store = open();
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
    writeRecording("one.wav");
    writeRecording("two.wav");
    writeRecording("stray.wav");
    auto store = open();
    store->append(makeEntry(makeID(1), now, "one.wav"));
    store->append(makeEntry(makeID(2), now, "two.wav"));

    store->deleteEntry(makeID(9));
    EXPECT_EQ(store->totalCount(), 2);
    EXPECT_TRUE(fs::exists(audio("one.wav")));

    store->deleteEntry(makeID(1));
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), std::vector<base::UUID>{makeID(2)});
    EXPECT_FALSE(fs::exists(audio("one.wav")));

    store->deleteAll();
    EXPECT_EQ(store->totalCount(), 0);
    EXPECT_FALSE(fs::exists(audio("two.wav")));
    EXPECT_TRUE(fs::exists(audio("stray.wav")));
    EXPECT_TRUE(fs::is_directory(StoragePaths::voiceOperationHistoryAudioDirectory()));
}

TEST_F(HistoryStoreIntegrationTest, OneDayRetentionRemovesOnlyWhatIsOlderThanTheCutoff) {
    writeRecording("expired.wav");
    auto store = open();
    store->append(makeEntry(makeID(1), now.addingSeconds(-25 * hour), "expired.wav"));
    store->append(makeEntry(makeID(2), now.addingSeconds(-23 * hour)));
    store->append(makeEntry(makeID(3), now.addingSeconds(-24 * hour)));

    store->setRetentionPolicy(VoiceOperationHistoryRetention::never);
    EXPECT_EQ(store->totalCount(), 3);

    storeRetention("oneDay");
    store->append(makeEntry(makeID(4), now));
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), (std::vector<base::UUID>{makeID(4), makeID(2), makeID(3)}));
    EXPECT_FALSE(fs::exists(audio("expired.wav")));
}

TEST_F(HistoryStoreIntegrationTest, SettingTheRetentionPrunesAtOnceAndUnknownTextMeansNever) {
    auto store = open();
    store->append(makeEntry(makeID(1), now.addingSeconds(-40 * 24 * hour)));

    storeRetention("forever");
    EXPECT_EQ(store->retentionPolicy(), VoiceOperationHistoryRetention::never);
    store->append(makeEntry(makeID(2), now));
    EXPECT_EQ(store->totalCount(), 2);

    store->setRetentionPolicy(VoiceOperationHistoryRetention::oneMonth);
    EXPECT_EQ(StorageKeys::voiceOperationHistoryRetention().read(*defaults_), "oneMonth");
    EXPECT_EQ(idsOf(store->loadEntries(10, 0)), std::vector<base::UUID>{makeID(2)});
}

TEST_F(HistoryStoreIntegrationTest, PruningRemovesAtMostFiveThousandEntriesPerRun) {
    auto store = open();
    for (std::uint32_t index = 0; index < 6000; ++index)
        store->append(makeEntry(makeID(0x20, index), now.addingSeconds(-48 * hour - index)));
    storeRetention("oneDay");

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
    writeRecording("thousand.wav", 1000);
    writeRecording("stray.wav", 500);
    auto store = open();
    store->append(makeEntry(makeID(1), now, "thousand.wav"));
    store->append(makeEntry(makeID(2), now, "missing.wav"));
    store->append(makeEntry(makeID(3), now));
    EXPECT_EQ(store->audioRecordingTotalBytes(), 1000);
}

TEST_F(HistoryStoreIntegrationTest, NamesThatLeaveTheAudioFolderTouchNothing) {
    const fs::path history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    const fs::path outside = history / "x";
    const fs::path nested = audio("a") / "b";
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
        std::string messagePart;
    };
    const fs::path history = StoragePaths::voiceOperationHistoryStoreURL().parent_path();
    const Case cases[] = {
        {"not a database", StoragePaths::voiceOperationHistoryStoreURL(), "not a database"},
        {"a file in place of the folder", history, "Expected directory at " + history.string() + " but found a file."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(StoragePaths::applicationSupportRoot());
        const std::string contents(4096, 'z');
        writeFile(testCase.file, contents);
        try {
            open();
            ADD_FAILURE() << "opening succeeded";
        } catch (const base::Error& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.messagePart), std::string::npos) << error.what();
        }
        EXPECT_EQ(readFile(testCase.file), contents);
        auto entries = std::distance(fs::directory_iterator(testCase.file.parent_path()), fs::directory_iterator());
        EXPECT_EQ(entries, 1) << "nothing is created beside it";
    }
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
std::string sqliteOutput(const std::string& sql) {
    std::string command = "sqlite3 -readonly '" + StoragePaths::voiceOperationHistoryStoreURL().string() + "' \"" + sql + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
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

}  // namespace
}  // namespace mirelunestorage
