#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include "VoiceOperationHistoryColumns.h"
#include "VoiceOperationHistoryDatabase.h"
#include "VoiceOperationHistoryFailure.h"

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
#include <chrono>
#include <cstring>
#include <ctime>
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

// The recording names the rows hold, in no order; none when they cannot be read.
std::optional<std::vector<std::string>> recordingNames(HistoryDatabase& database) {
    std::vector<std::string> names;
    try {
        auto statement = database.prepare("SELECT audioRecordingFilename FROM voice_operation_history_record");
        while (statement.step())
            if (auto name = statement.optionalText(0)) names.push_back(std::move(*name));
    } catch (const base::Error&) {
        return std::nullopt;
    }
    return names;
}

// Removes the regular files of the recordings folder that no row names: recordings whose row
// was never committed, or whose row went just before the process ended. With a `writtenBefore`,
// only files last written before it: a recording of this run may not have its row yet.
void removeUnnamedRecordings(HistoryDatabase& database, std::optional<fs::file_time_type> writtenBefore = std::nullopt) {
    const auto names = recordingNames(database);
    if (!names) return;
    const std::set<std::string> named(names->begin(), names->end());
    std::error_code error;
    for (const auto& item : fs::directory_iterator(VoiceOperationHistoryStore::audioDirectory(), error)) {
        std::error_code ignored;
        if (item.symlink_status(ignored).type() != fs::file_type::regular) continue;
        if (named.contains(item.path().filename().string())) continue;
        if (writtenBefore && !(item.last_write_time(ignored) < *writtenBefore)) continue;
        fs::remove(item.path(), ignored);
    }
}

// The file system stamps a file with its coarse clock, up to one tick behind the precise one:
// a file written after this moment is never stamped before what it returns.
fs::file_time_type earliestStampOfLaterWrites() {
    timespec resolution{};
    ::clock_getres(CLOCK_REALTIME_COARSE, &resolution);
    return fs::file_time_type::clock::now() - std::chrono::seconds(resolution.tv_sec) - std::chrono::nanoseconds(resolution.tv_nsec) -
           std::chrono::milliseconds(1);
}

// Quick check walks every page, so a damaged store is found before anything more is written to
// it. Gives what damage it found.
std::optional<std::string> damageOf(HistoryDatabase& database) {
    auto check = database.prepare("PRAGMA quick_check");
    std::string verdict = check.step() ? check.text(0) : "no result";
    if (verdict == "ok") return std::nullopt;
    return verdict;
}

// The check, then the sweep of the recordings an earlier run left without a row; on a
// connection of its own, off the opening thread. Gives why the store must close: the damage the
// check found (what it found goes to the log), or what stopped the check.
std::optional<std::string> checkAndSweep(const fs::path& file, fs::file_time_type writtenBefore) {
    try {
        HistoryDatabase database(file);
        database.execute("PRAGMA busy_timeout = 2000");
        if (auto damage = damageOf(database)) {
            base::log("The history check found: " + *damage);
            return detail::historyFailureText(SQLITE_CORRUPT, 0, *damage);
        }
        removeUnnamedRecordings(database, writtenBefore);
    } catch (const base::Error& error) {
        return error.message();
    }
    return std::nullopt;
}

// Makes the store's folder; its failure says what stopped it as the database's failures do.
void ensureStoreFolder(const fs::path& folder) {
    try {
        StoragePaths::ensureDirectoryExists(folder);
    } catch (const base::Error& error) {
        // The one failure that carries no system error number is a file in the folder's place.
        const int systemError = error.domain() == std::generic_category().name() ? error.code() : ENOTDIR;
        throw base::Error(error.domain(), error.code(), detail::historyFailureText(SQLITE_OK, systemError, error.message()));
    }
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
    : storeURL_(storeURL), defaults_(defaults), calendar_(std::move(calendar)) {
    open();
}

VoiceOperationHistoryStore::VoiceOperationHistoryStore(KeepingFailure, const fs::path& storeURL, platform::UserDefaults& defaults)
    : storeURL_(storeURL), defaults_(defaults) {
    try {
        open();
    } catch (const std::exception& error) {
        openFailed(error.what());
    }
}

std::unique_ptr<VoiceOperationHistoryStore> VoiceOperationHistoryStore::openKeepingFailure(const fs::path& storeURL,
                                                                                           platform::UserDefaults& defaults) {
    return std::unique_ptr<VoiceOperationHistoryStore>(new VoiceOperationHistoryStore(KeepingFailure{}, storeURL, defaults));
}

void VoiceOperationHistoryStore::open() {
    ensureStoreFolder(storeURL_.parent_path());
    const fs::file_time_type opened = earliestStampOfLaterWrites();

    auto database = std::make_unique<HistoryDatabase>(storeURL_);
    // The settings reset opens a second connection on the same file while the dashboard's is
    // open; each waits for the other's write instead of failing at once.
    database->execute("PRAGMA busy_timeout = 2000");
    // The first statement that reads the file: one that is not a database fails here, before
    // anything has been written to it. A store made before is not written to until its check.
    const bool made = [&] {
        auto version = database->prepare("PRAGMA user_version");
        return version.step() && version.int64(0) == 1;
    }();
    database->execute("PRAGMA journal_mode = WAL");
    database->execute("PRAGMA synchronous = NORMAL");
    if (!made) {
        HistoryDatabase::Transaction transaction(*database);
        database->execute(historycolumns::createTable() + std::string(orderIndex));
        database->execute("PRAGMA user_version = 1");
        if (!transaction.commit()) throw base::Error("MireluneStorage.History", 0, "Unable to create the history table.");
    }
    database_ = std::move(database);
    pageCursor_.reset();
    openFailureReason_.reset();

    migrateFromJSONIfNeeded();
    openingCheck_ = std::async(std::launch::async, checkAndSweep, storeURL_, opened);
}

void VoiceOperationHistoryStore::openFailed(const std::string& reason) {
    database_.reset();
    pageCursor_.reset();
    saveFailingSince_.reset();
    saveFailureReason_.reset();
    if (!openFailureReason_)
        base::log("The history cannot be opened (" + reason + "); it is tried again at the next save and when the history is shown.");
    openFailureReason_ = reason;
}

void VoiceOperationHistoryStore::settleOpeningCheck(bool wait) {
    if (!openingCheck_.valid()) return;
    if (!wait && openingCheck_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (auto failure = openingCheck_.get()) openFailed(*failure);
}

void VoiceOperationHistoryStore::openIfClosed() {
    assertOwningThread();
    readyToSave();
}

bool VoiceOperationHistoryStore::readyToSave() {
    settleOpeningCheck(true);
    if (database_) return true;
    try {
        open();
    } catch (const std::exception& error) {
        openFailed(error.what());
        return false;
    }
    settleOpeningCheck(true);
    return database_ != nullptr;
}

VoiceOperationHistoryStore::~VoiceOperationHistoryStore() = default;

void VoiceOperationHistoryStore::assertOwningThread() const {
    owningThread_.check("the history store");
}

std::int64_t VoiceOperationHistoryStore::dataVersion() {
    auto statement = database_->prepare("PRAGMA data_version");
    return statement.step() ? statement.int64(0) : 0;
}

std::vector<VoiceOperationHistoryEntry> VoiceOperationHistoryStore::loadEntries(std::int64_t limit, std::int64_t offset) {
    assertOwningThread();
    settleOpeningCheck(false);
    if (!database_) return {};
    std::vector<VoiceOperationHistoryEntry> entries;
    try {
        // Another connection's commit moves every position.
        const std::int64_t version = dataVersion();
        const bool follows = pageCursor_ && pageCursor_->position == offset && pageCursor_->dataVersion == version && offset > 0;
        auto statement = database_->prepare(
            historycolumns::selectAll() +
            (follows ? " WHERE createdAt <= ?1 AND (createdAt < ?1 OR id > ?2) ORDER BY createdAt DESC, id ASC LIMIT ?3"
                     : " ORDER BY createdAt DESC, id ASC LIMIT ?3 OFFSET ?4"));
        if (follows) {
            statement.bind(1, pageCursor_->createdAt);
            historycolumns::bindID(statement, 2, pageCursor_->id);
        } else {
            statement.bind(4, offset);
        }
        statement.bind(3, limit);
        while (statement.step()) entries.push_back(historycolumns::readRecord(statement).toEntry());
        pageCursor_.reset();
        if (!entries.empty())
            pageCursor_ = PageCursor{offset + static_cast<std::int64_t>(entries.size()), entries.back().createdAt.secondsSinceReferenceDate,
                                     entries.back().id, version};
    } catch (const base::Error&) {
        return {};
    }
    return entries;
}

std::int64_t VoiceOperationHistoryStore::totalCount() {
    assertOwningThread();
    settleOpeningCheck(false);
    if (!database_) return 0;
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
    if (!readyToSave()) return;
    pageCursor_.reset();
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
    if (!readyToSave()) return;
    pageCursor_.reset();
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
    if (!readyToSave()) return;
    pageCursor_.reset();
    std::optional<std::vector<std::string>> recordings;
    try {
        HistoryDatabase::Transaction transaction(*database_);
        // A failed fetch counts as no records: nothing is deleted.
        recordings = recordingNames(*database_);
        if (!recordings) return;
        database_->execute("DELETE FROM voice_operation_history_record");
        if (!transaction.commit()) return saveFailed(transaction.failure());
    } catch (const base::Error& error) {
        return saveFailed(error.message());
    }
    saveSucceeded();
    removeRecordings(*recordings);
    removeUnnamedRecordings(*database_);
}

VoiceOperationHistoryRetention VoiceOperationHistoryStore::retentionPolicy() const {
    std::string raw = StorageKeys.voiceOperationHistoryRetention.read(defaults_);
    return base::fromRawValue<VoiceOperationHistoryRetention>(raw).value_or(VoiceOperationHistoryRetention::never);
}

void VoiceOperationHistoryStore::setRetentionPolicy(VoiceOperationHistoryRetention retention) {
    assertOwningThread();
    StorageKeys.voiceOperationHistoryRetention.write(std::string(base::rawValue(retention)), defaults_);
    if (!readyToSave()) return;
    pageCursor_.reset();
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
    // Not count(*), which reads the whole table on the way to the tray.
    try {
        auto any = database_->prepare("SELECT EXISTS (SELECT 1 FROM voice_operation_history_record)");
        if (!any.step() || any.int64(0) != 0) return;
    } catch (const base::Error&) {
        return;
    }

    fs::path legacyFile = StoragePaths::voiceOperationHistoryURL();
    auto contents = readLegacyFile(legacyFile);
    if (!contents || contents->empty()) return;

    auto entries = decodeLegacyEntries(*contents);
    if (!entries.empty()) {
        // Written only into a sound store; the opening's check then reports a damaged one.
        try {
            if (damageOf(*database_)) return;
        } catch (const base::Error&) {
            return;
        }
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
    settleOpeningCheck(false);
    if (!database_) return 0;
    std::int64_t total = 0;
    for (const auto& name : recordingNames(*database_).value_or(std::vector<std::string>{}))
        if (auto location = audioRecordingURL(name)) total += recordingSize(*location);
    return total;
}

}  // namespace mirelunestorage
