#pragma once

#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/history/VoiceOperationHistoryRetention.h>

#include <platform/SequenceChecker.h>

#include <base/Calendar.h>
#include <base/Date.h>
#include <base/UUID.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace mirelunestorage {

namespace detail {
class HistoryDatabase;
}

// The voice operation history: one SQLite database (WAL journal) holding one row per entry,
// paged newest first, pruned by the user's retention choice, plus the folder of recordings
// that the entries name. The store owns a recording once its name is in a stored entry and
// removes it together with the entry.
//
// Bound to the thread that opened it (the main thread); using it from another thread is a
// programming error, asserted in debug builds. Only the throwing constructors and
// ensureAudioDirectoryExists() throw; every other failure gives the documented fallback. A save
// that fails (a full disk) is not thrown either: the first failure of a run of them is logged
// once, with its reason, and saveFailingSince() and saveFailureReason() tell the history page
// and the status menu until a save succeeds again.
//
// Opening reads only the start of the file. SQLite's quick check of every page and the sweep of
// recordings that no entry names run on a thread of the store's own, started by each opening and
// joined by the destructor. Reads go ahead meanwhile; a save waits for the check, so nothing is
// written to a damaged file, which closes the store as an opening that failed.
class VoiceOperationHistoryStore {
public:
    // The database at the default location below the application data root.
    VoiceOperationHistoryStore();
    // Creates the folder of `storeURL`, opens the database there, imports the history file of
    // the earlier JSON format once and starts the check and the sweep. Throws base::Error when
    // the folder cannot be made or the file is not a database (the file is then left as it
    // was). The retention choice lives in `defaults`; the calendar that pruning counts in is the
    // system's unless one is given.
    explicit VoiceOperationHistoryStore(const std::filesystem::path& storeURL);
    VoiceOperationHistoryStore(const std::filesystem::path& storeURL, platform::UserDefaults& defaults,
                               std::optional<base::Calendar> calendar = std::nullopt);
    // Opens as above, but a failed opening is not thrown: its reason is kept as
    // openFailureReason() and logged once, the store stays closed (reads give their fallbacks),
    // and the opening is tried again by the next save and by openIfClosed().
    static std::unique_ptr<VoiceOperationHistoryStore> openKeepingFailure(const std::filesystem::path& storeURL,
                                                                          platform::UserDefaults& defaults);
    ~VoiceOperationHistoryStore();
    VoiceOperationHistoryStore(const VoiceOperationHistoryStore&) = delete;
    VoiceOperationHistoryStore& operator=(const VoiceOperationHistoryStore&) = delete;

    // Waits for the last opening's check and sweep, and tries the opening again when the store
    // is closed.
    void openIfClosed();
    // Why the store is closed, in a person's words ("the disk is full", "the history file is
    // damaged and is left as it is"); none while it is open.
    const std::optional<std::string>& openFailureReason() const { return openFailureReason_; }

    // One page, newest first; among equal creation dates by id bytes ascending. The page that
    // follows the one asked last is found by its sort key, at the cost of the first page.
    std::vector<keelbase::VoiceOperationHistoryEntry> loadEntries(std::int64_t limit, std::int64_t offset);
    std::int64_t totalCount();
    // Stores the entry, replacing a stored one with the same id (and its recording when the
    // name changed), then prunes.
    void append(const keelbase::VoiceOperationHistoryEntry& entry);
    void deleteEntry(const base::UUID& id);
    // Removes every entry and every recording in the folder.
    void deleteAll();

    keelbase::VoiceOperationHistoryRetention retentionPolicy() const;
    // Stores the choice and prunes, even when it did not change.
    void setRetentionPolicy(keelbase::VoiceOperationHistoryRetention retention);

    // The recordings folder below the application data root, shared by every store.
    static std::filesystem::path audioDirectory();
    // The location of one recording. Only a plain file name has one: a name that is empty,
    // ".", "..", or holds "/" or NUL would reach outside the folder, and gives none.
    static std::optional<std::filesystem::path> audioRecordingURL(std::string_view filename);
    // Removes that recording; nothing for an absent or unusable name or a missing file.
    static void deleteAudioRecording(const std::optional<std::string>& filename);
    // Throws base::Error when the folder cannot be made (a file in the way included).
    static void ensureAudioDirectoryExists();
    // The sizes of the recordings that stored entries name, a file named twice counted twice.
    std::int64_t audioRecordingTotalBytes();
    // The time of the first failed save (append, deletion, retention change) since the last one
    // that succeeded; none while saves succeed.
    std::optional<base::Date> saveFailingSince() const { return saveFailingSince_; }
    // What stopped the first of those saves, in the words openFailureReason() uses ("the disk
    // is full"); none while saves succeed.
    const std::optional<std::string>& saveFailureReason() const { return saveFailureReason_; }

private:
    struct KeepingFailure {};
    VoiceOperationHistoryStore(KeepingFailure, const std::filesystem::path& storeURL, platform::UserDefaults& defaults);
    // The sort key of the row after the last page read, and its position; valid while the table
    // is unchanged.
    struct PageCursor {
        std::int64_t position = 0;
        double createdAt = 0;
        base::UUID id;
        std::int64_t dataVersion = 0;
    };

    void assertOwningThread() const;
    // Throws base::Error as the constructor documents.
    void open();
    void openFailed(const std::string& reason);
    // Takes the verdict of the opening's check once it is there, or at once when `wait`ing.
    void settleOpeningCheck(bool wait);
    // Reopens when closed and waits for the check; false when the store stays closed.
    bool readyToSave();
    std::int64_t dataVersion();
    std::optional<VoiceOperationHistoryRecord> fetchRecord(const base::UUID& id);
    // Deletes up to one batch of expired rows inside the caller's transaction and returns the
    // recordings they named, for the caller to remove once the transaction is committed.
    std::vector<std::string> applyRetentionPruning(base::Date now);
    void migrateFromJSONIfNeeded();
    static void archiveLegacyJSON(const std::filesystem::path& legacyFile);
    void insertRecord(const VoiceOperationHistoryRecord& record);
    void deleteRecord(const base::UUID& id);
    void saveSucceeded();
    void saveFailed(const std::string& reason);

    std::filesystem::path storeURL_;
    std::unique_ptr<detail::HistoryDatabase> database_;
    platform::UserDefaults& defaults_;
    std::optional<base::Calendar> calendar_;
    platform::SequenceChecker owningThread_;
    std::optional<base::Date> saveFailingSince_;
    std::optional<std::string> saveFailureReason_;
    std::optional<std::string> openFailureReason_;
    std::optional<PageCursor> pageCursor_;
    // The check and the sweep of the last opening: why the store must close, if it must.
    std::future<std::optional<std::string>> openingCheck_;
};

}  // namespace mirelunestorage
