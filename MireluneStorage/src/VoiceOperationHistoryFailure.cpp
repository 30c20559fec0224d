/*
 * Picks a localized sentence for a storage failure. SQLite's code is looked up first, the system
 * error is consulted only when that finds nothing and the code is one that goes with a system
 * error, and the caller's own words are the last resort.
 */
#include "VoiceOperationHistoryFailure.h"

#include <base/Localizer.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>

namespace mirelunestorage::detail {
namespace {

std::optional<std::string_view> keyForSystemError(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return "History.DiskFull";
    case EROFS: return "History.DiskReadOnly";
    case EACCES:
    case EPERM: return "History.FolderNotWritable";
    case ENOTDIR: return "History.FileInTheWay";
    case EISDIR: return "History.FolderInTheWay";
    case ELOOP: return "History.FileIsALink";
    case ENOMEM: return "History.OutOfMemory";
    case EIO: return "History.DiskError";
    default: return std::nullopt;
    }
}

std::optional<std::string_view> keyForResult(int sqliteResult) {
    // This extended code is tested whole, because the mask below would reduce it to plain
    // SQLITE_CANTOPEN.
    if (sqliteResult == SQLITE_CANTOPEN_SYMLINK) return "History.FileIsALink";
    switch (sqliteResult & 0xff) {
    case SQLITE_FULL: return "History.DiskFull";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "History.FolderNotWritable";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "History.FileDamaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "History.FileInUse";
    case SQLITE_NOMEM: return "History.OutOfMemory";
    default: return std::nullopt;
    }
}

bool keepsSystemError(int sqliteResult) {
    const int primary = sqliteResult & 0xff;
    return sqliteResult == SQLITE_OK || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
}

}  // namespace

std::string historyFailureText(int sqliteResult, int systemError, std::string_view ownWords) {
    std::optional<std::string_view> key = keyForResult(sqliteResult);
    // SQLITE_CANTOPEN with EACCES has no key of its own and ends as "History.FolderNotWritable",
    // while SQLITE_FULL is settled by the first lookup.
    if (!key && keepsSystemError(sqliteResult)) key = keyForSystemError(systemError);
    if (!key) return std::string(ownWords);
    return base::Localizer::string("MireluneStorage", *key);
}

}  // namespace mirelunestorage::detail
