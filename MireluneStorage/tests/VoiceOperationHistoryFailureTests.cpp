/*
 * Checks a table of failures against the sentence that historyFailureText gives a user for them.
 * Every row feeds in an SQLite result code, a system error number and a fallback message, and
 * expects either a fixed sentence or the fallback unchanged. No disk is touched and no database
 * opened, so the rows depend neither on one another nor on the machine's state.
 */
#include "VoiceOperationHistoryFailure.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

namespace mirelunestorage::detail {
namespace {

// SQLite keeps the system's error number only under a file it could not open, read or write;
// under any other code the number is an earlier call's and says nothing.
TEST(HistoryFailureTextTest, SaysTheCauseInAPersonsWords) {
    struct Case {
        const char* name;
        int result;
        int systemError;
        const char* text;
    };
    // ENOSPC shows how the two numbers combine: with SQLITE_IOERR_SHMSIZE or SQLITE_OK it gives
    // the full-disk text, but with SQLITE_CONSTRAINT the fallback. SQLITE_OK stands for a failure
    // outside SQLite, in making the folder, where the system's number is the sole evidence.
    const Case cases[] = {
        {"a write that found the disk full", SQLITE_FULL, 0, "the disk is full"},
        {"the shared memory file that cannot grow", SQLITE_IOERR_SHMSIZE, ENOSPC, "the disk is full"},
        {"a write over the user's quota", SQLITE_IOERR_WRITE, EDQUOT, "the disk is full"},
        {"a folder that is not ours", SQLITE_CANTOPEN, EACCES, "the history folder cannot be written"},
        {"a file opened read-only", SQLITE_READONLY, 0, "the history folder cannot be written"},
        {"a read-only disk", SQLITE_CANTOPEN, EROFS, "the disk is read-only"},
        {"a folder where the file should be", SQLITE_CANTOPEN, EISDIR, "a folder is in the way of the history file"},
        {"a link where the file should be", SQLITE_CANTOPEN_SYMLINK, ELOOP, "the history file is a link, which is never followed"},
        {"a file that is not a database", SQLITE_NOTADB, 0, "the history file is damaged and is left as it is"},
        {"a damaged page", SQLITE_CORRUPT, 0, "the history file is damaged and is left as it is"},
        {"another connection that keeps writing", SQLITE_BUSY, 0, "another program holds the history file"},
        {"a read that the disk failed", SQLITE_IOERR_READ, EIO, "the disk reported an error"},
        {"an error number left from before", SQLITE_CONSTRAINT, ENOSPC, "its own words"},
        {"an I/O error without a known number", SQLITE_IOERR_FSYNC, EINVAL, "its own words"},
        {"a folder that cannot be made", SQLITE_OK, EACCES, "the history folder cannot be written"},
        {"a file where the folder should be", SQLITE_OK, ENOTDIR, "a file is in the way of the history folder"},
        {"a folder that cannot be made on a full disk", SQLITE_OK, ENOSPC, "the disk is full"},
        {"a folder that cannot be made for another reason", SQLITE_OK, ENAMETOOLONG, "its own words"},
    };
    // The third argument is a marker: getting it back means that no known cause matched.
    for (const auto& c : cases) EXPECT_EQ(historyFailureText(c.result, c.systemError, "its own words"), c.text) << c.name;
}

}  // namespace
}  // namespace mirelunestorage::detail
