#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include "VoiceOperationHistoryColumns.h"
#include "VoiceOperationHistoryDatabase.h"

#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>

#include <platform/Clock.h>
#include <platform/UserDefaults.h>

#include <base/Error.h>
#include <base/Log.h>
#include <base/RawValues.h>

#include <fstream>
#include <iterator>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mirelunestorage {

using detail::HistoryDatabase;
using detail::HistoryStatement;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryRetention;

namespace {

namespace fs = std::filesystem;
namespace historycolumns = detail::historycolumns;

// One pruning run removes at most this many rows, bounding the work done inside append().
constexpr std::int64_t pruningBatchSize = 5000;

constexpr std::string_view orderIndex = R"sql(
CREATE INDEX IF NOT EXISTS voice_operation_history_record_order
    ON voice_operation_history_record (createdAt DESC, id);
)sql";

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void removeRecordings(const std::vector<std::string>& filenames) {
    for (const auto& filename : filenames) VoiceOperationHistoryStore::deleteAudioRecording(filename);
}

// The earlier history file is read only when it is a regular file of a sane size: a FIFO there
// would block the opening, and a link to a device would never end.
constexpr std::int64_t largestLegacyFile = 256 * 1024 * 1024;

std::optional<std::string> readLegacyFile(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) base::log("The earlier history file " + file.string() + " cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::string> contents;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        base::log("The earlier history file " + file.string() + " is not a regular file and is left as it is.");
    } else if (status.st_size > largestLegacyFile) {
        base::log("The earlier history file " + file.string() + " is larger than 256 MiB and is left as it is.");
    } else {
        contents.emplace();
        char buffer[65536];
        for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 || static_cast<std::int64_t>(contents->size()) + count > largestLegacyFile) {
                contents.reset();
                break;
            }
            contents->append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(descriptor);
    return contents;
}

// Quick check walks every page, so a damaged store is refused at opening instead of silently
// dropping every later append.
void checkIntegrity(HistoryDatabase& database, const fs::path& file) {
    auto check = database.prepare("PRAGMA quick_check");
    const std::string verdict = check.step() ? check.text(0) : "no result";
    if (verdict == "ok") return;
    base::log("The history store " + file.string() + " is damaged and is left as it is: " + verdict);
    throw base::Error("MireluneStorage.History", SQLITE_CORRUPT, "The history store is damaged: " + verdict);
}

// The size of a recording that is a regular file; a link counts nothing and reveals nothing.
std::int64_t recordingSize(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<std::int64_t>(status.st_size);
}

}  // namespace

VoiceOperationHistoryStore::VoiceOperationHistoryStore()
    : VoiceOperationHistoryStore(StoragePaths::voiceOperationHistoryStoreURL()) {}

VoiceOperationHistoryStore::VoiceOperationHistoryStore(const fs::path& storeURL)
    : VoiceOperationHistoryStore(storeURL, platform::UserDefaults::standard()) {}

VoiceOperationHistoryStore::VoiceOperationHistoryStore(const fs::path& storeURL, platform::UserDefaults& defaults,
                                                       std::optional<base::Calendar> calendar)
    : defaults_(defaults), calendar_(std::move(calendar)) {
    StoragePaths::ensureDirectoryExists(storeURL.parent_path());

    auto database = std::make_unique<HistoryDatabase>(storeURL);
    // The settings reset opens a second connection on the same file while the dashboard's is
    // open; each waits for the other's write instead of failing at once.
    database->execute("PRAGMA busy_timeout = 2000");
    // The first statement that reads the file: one that is not a database, or a damaged one,
    // fails here, before anything has been written to it.
    checkIntegrity(*database, storeURL);
    database->execute("PRAGMA journal_mode = WAL");
    database->execute("PRAGMA synchronous = NORMAL");
    {
        HistoryDatabase::Transaction transaction(*database);
        database->execute(historycolumns::createTable() + std::string(orderIndex));
        database->execute("PRAGMA user_version = 1");
        if (!transaction.commit()) throw base::Error("MireluneStorage.History", 0, "Unable to create the history table.");
    }
    database_ = std::move(database);

    migrateFromJSONIfNeeded();
    removeUnnamedRecordings();
}

VoiceOperationHistoryStore::~VoiceOperationHistoryStore() = default;

void VoiceOperationHistoryStore::assertOwningThread() const {
    owningThread_.check("the history store");
}

std::vector<VoiceOperationHistoryEntry> VoiceOperationHistoryStore::loadEntries(std::int64_t limit, std::int64_t offset) {
    assertOwningThread();
    std::vector<VoiceOperationHistoryEntry> entries;
    try {
        auto statement = database_->prepare(historycolumns::selectAll() + " ORDER BY createdAt DESC, id ASC LIMIT ? OFFSET ?");
        statement.bind(1, limit);
        statement.bind(2, offset);
        while (statement.step()) entries.push_back(historycolumns::readRecord(statement).toEntry());
    } catch (const base::Error&) {
        return {};
    }
    return entries;
}

std::int64_t VoiceOperationHistoryStore::totalCount() {
    assertOwningThread();
    try {
        auto statement = database_->prepare("SELECT count(*) FROM voice_operation_history_record");
        return statement.step() ? statement.int64(0) : 0;
    } catch (const base::Error&) {
        return 0;
    }
}

std::optional<VoiceOperationHistoryRecord> VoiceOperationHistoryStore::fetchRecord(const base::UUID& id) {
    try {
        auto statement = database_->prepare(historycolumns::selectAll() + " WHERE id = ?");
        historycolumns::bindID(statement, 1, id);
        if (statement.step()) return historycolumns::readRecord(statement);
    } catch (const base::Error&) {
    }
    return std::nullopt;
}

void VoiceOperationHistoryStore::insertRecord(const VoiceOperationHistoryRecord& record) {
    auto statement = database_->prepare(historycolumns::insertOrReplace());
    historycolumns::bindRecord(statement, record);
    statement.step();
}

void VoiceOperationHistoryStore::deleteRecord(const base::UUID& id) {
    auto statement = database_->prepare("DELETE FROM voice_operation_history_record WHERE id = ?");
    historycolumns::bindID(statement, 1, id);
    statement.step();
}

void VoiceOperationHistoryStore::append(const VoiceOperationHistoryEntry& entry) {
    assertOwningThread();
    std::vector<std::string> obsoleteRecordings;
    try {
        HistoryDatabase::Transaction transaction(*database_);
        if (auto existing = fetchRecord(entry.id)) {
            const auto& recording = existing->stored<&VoiceOperationHistoryEntry::audioRecordingFilename>();
            if (recording != entry.audioRecordingFilename && recording) obsoleteRecordings.push_back(*recording);
            deleteRecord(entry.id);
        }
        insertRecord(VoiceOperationHistoryRecord(entry));
        auto expired = applyRetentionPruning(platform::Clock::shared().now());
        obsoleteRecordings.insert(obsoleteRecordings.end(), expired.begin(), expired.end());
        // A recording goes only with its row: were it removed before a failed commit, the row
        // would stay and name a file that is gone.
        if (!transaction.commit()) return saveFailed(transaction.failure());
    } catch (const base::Error& error) {
        return saveFailed(error.message());
    }
    saveSucceeded();
    removeRecordings(obsoleteRecordings);
}

void VoiceOperationHistoryStore::saveSucceeded() {
    saveFailingSince_.reset();
    saveFailureReason_.reset();
}

void VoiceOperationHistoryStore::saveFailed(const std::string& reason) {
    if (saveFailingSince_) return;
    saveFailingSince_ = platform::Clock::shared().now();
    saveFailureReason_ = reason;
    base::log("The history could not be saved (" + reason + "); later failures are not logged until a save succeeds.");
}

void VoiceOperationHistoryStore::deleteEntry(const base::UUID& id) {
    assertOwningThread();
    std::optional<std::string> recording;
    try {
        HistoryDatabase::Transaction transaction(*database_);
        auto existing = fetchRecord(id);
        if (!existing) return;
        recording = existing->stored<&VoiceOperationHistoryEntry::audioRecordingFilename>();
        deleteRecord(id);
        if (!transaction.commit()) return saveFailed(transaction.failure());
    } catch (const base::Error& error) {
        return saveFailed(error.message());
    }
    saveSucceeded();
    deleteAudioRecording(recording);
}

void VoiceOperationHistoryStore::deleteAll() {
    assertOwningThread();
    std::optional<std::vector<std::string>> recordings;
    try {
        HistoryDatabase::Transaction transaction(*database_);
        // A failed fetch counts as no records: nothing is deleted.
        recordings = recordingNames();
        if (!recordings) return;
        database_->execute("DELETE FROM voice_operation_history_record");
        if (!transaction.commit()) return saveFailed(transaction.failure());
    } catch (const base::Error& error) {
        return saveFailed(error.message());
    }
    saveSucceeded();
    removeRecordings(*recordings);
    removeUnnamedRecordings();
}

std::optional<std::vector<std::string>> VoiceOperationHistoryStore::recordingNames() {
    std::vector<std::string> names;
    try {
        auto statement = database_->prepare("SELECT audioRecordingFilename FROM voice_operation_history_record");
        while (statement.step())
            if (auto name = statement.optionalText(0)) names.push_back(std::move(*name));
    } catch (const base::Error&) {
        return std::nullopt;
    }
    return names;
}

void VoiceOperationHistoryStore::removeUnnamedRecordings() {
    const auto names = recordingNames();
    if (!names) return;
    const std::set<std::string> named(names->begin(), names->end());
    std::error_code error;
    for (const auto& item : fs::directory_iterator(audioDirectory(), error)) {
        std::error_code ignored;
        if (item.symlink_status(ignored).type() != fs::file_type::regular) continue;
        if (!named.contains(item.path().filename().string())) fs::remove(item.path(), ignored);
    }
}

VoiceOperationHistoryRetention VoiceOperationHistoryStore::retentionPolicy() const {
    std::string raw = StorageKeys.voiceOperationHistoryRetention.read(defaults_);
    return base::fromRawValue<VoiceOperationHistoryRetention>(raw).value_or(VoiceOperationHistoryRetention::never);
}

void VoiceOperationHistoryStore::setRetentionPolicy(VoiceOperationHistoryRetention retention) {
    assertOwningThread();
    StorageKeys.voiceOperationHistoryRetention.write(std::string(base::rawValue(retention)), defaults_);
    std::vector<std::string> expired;
    try {
        HistoryDatabase::Transaction transaction(*database_);
        expired = applyRetentionPruning(platform::Clock::shared().now());
        if (!transaction.commit()) return saveFailed(transaction.failure());
    } catch (const base::Error& error) {
        return saveFailed(error.message());
    }
    saveSucceeded();
    removeRecordings(expired);
}

std::vector<std::string> VoiceOperationHistoryStore::applyRetentionPruning(base::Date now) {
    auto cutoff = keelbase::cutoffDate(retentionPolicy(), now, calendar_ ? *calendar_ : base::Calendar::current());
    if (!cutoff) return {};

    std::vector<std::pair<base::UUID, std::optional<std::string>>> expired;
    try {
        auto statement = database_->prepare(
            "SELECT id, audioRecordingFilename FROM voice_operation_history_record WHERE createdAt < ? LIMIT ?");
        statement.bind(1, cutoff->secondsSinceReferenceDate);
        statement.bind(2, pruningBatchSize);
        while (statement.step()) expired.emplace_back(historycolumns::readID(statement, 0), statement.optionalText(1));
    } catch (const base::Error&) {
        return {};
    }

    std::vector<std::string> recordings;
    auto remove = database_->prepare("DELETE FROM voice_operation_history_record WHERE id = ?");
    for (const auto& [id, recording] : expired) {
        historycolumns::bindID(remove, 1, id);
        remove.step();
        remove.reset();
        if (recording) recordings.push_back(*recording);
    }
    return recordings;
}

void VoiceOperationHistoryStore::migrateFromJSONIfNeeded() {
    if (totalCount() > 0) return;

    fs::path legacyFile = StoragePaths::voiceOperationHistoryURL();
    auto contents = readLegacyFile(legacyFile);
    if (!contents || contents->empty()) return;

    auto entries = decodeLegacyEntries(*contents);
    if (!entries.empty()) {
        std::vector<std::string> expired;
        try {
            HistoryDatabase::Transaction transaction(*database_);
            for (const auto& entry : entries) insertRecord(VoiceOperationHistoryRecord(entry));
            expired = applyRetentionPruning(platform::Clock::shared().now());
            // The file is archived only once its entries are in the database; after a failed
            // write it stays in place and the next opening imports it again.
            if (!transaction.commit()) return;
        } catch (const base::Error&) {
            return;
        }
        removeRecordings(expired);
    }
    archiveLegacyJSON(legacyFile);
}

void VoiceOperationHistoryStore::archiveLegacyJSON(const fs::path& legacyFile) {
    fs::path archive = legacyFile;
    archive += ".migrated";
    std::error_code ignored;
    fs::remove(archive, ignored);
    fs::rename(legacyFile, archive, ignored);
}

fs::path VoiceOperationHistoryStore::audioDirectory() { return StoragePaths::voiceOperationHistoryAudioDirectory(); }

std::optional<fs::path> VoiceOperationHistoryStore::audioRecordingURL(std::string_view filename) {
    if (!isPlainFileName(filename)) return std::nullopt;
    return audioDirectory() / fs::path(std::string(filename));
}

void VoiceOperationHistoryStore::deleteAudioRecording(const std::optional<std::string>& filename) {
    if (!filename) return;
    auto location = audioRecordingURL(*filename);
    if (!location) return;
    std::error_code ignored;
    fs::remove(*location, ignored);
}

void VoiceOperationHistoryStore::ensureAudioDirectoryExists() { StoragePaths::ensureDirectoryExists(audioDirectory()); }

std::int64_t VoiceOperationHistoryStore::audioRecordingTotalBytes() {
    assertOwningThread();
    std::int64_t total = 0;
    for (const auto& name : recordingNames().value_or(std::vector<std::string>{}))
        if (auto location = audioRecordingURL(name)) total += recordingSize(*location);
    return total;
}

}  // namespace mirelunestorage
