/*
 * Wraps one SQLite connection, its prepared statements and its write transactions in objects that
 * release what they hold when destroyed. A statement is bound, stepped until it returns false,
 * read column by column while it stands on a row, and reset before it is used again. Errors are
 * worded from the connection's last failure, so that text has to be taken before another call on
 * the connection replaces it. Most failures are thrown, but a failed commit is reported by its
 * return value and a kept message.
 */
#include "VoiceOperationHistoryDatabase.h"
#include "VoiceOperationHistoryFailure.h"

#include <base/Error.h>

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace mirelunestorage::detail {

namespace {

constexpr const char* errorDomain = "MireluneStorage.History";

// The system's error under the connection's last failure. A file SQLite may not write it opens
// again read-only, and then keeps that retry's error (ENOENT, for a file or a -shm file it could
// not make), so the folder of `file` says why.
int systemErrorOf(sqlite3* database, const char* file) {
    const int error = sqlite3_system_errno(database);
    // The low byte of an extended code is the primary code, so each variant of SQLITE_CANTOPEN
    // passes this test.
    if ((sqlite3_extended_errcode(database) & 0xff) != SQLITE_CANTOPEN || error != ENOENT || !file || !*file) return error;
    // errno is read only once access() has failed: a folder without write permission gives EACCES
    // here in place of ENOENT, and the message then speaks of the folder.
    return ::access(std::filesystem::path(file).parent_path().c_str(), W_OK) == 0 ? error : errno;
}

// What stopped the connection's last call, which ended with `result`, on `file` (by default the
// connection's own).
std::string failureText(sqlite3* database, int result, const char* file = nullptr) {
    // There is no connection when SQLite could not allocate one, so only the result code is left
    // to explain the failure.
    if (!database) return historyFailureText(result, 0, sqlite3_errstr(result));
    // The extended code is asked of the connection because `result` may be just the primary code,
    // as it is while opening, and would then lose details such as a symbolic link.
    return historyFailureText(sqlite3_extended_errcode(database), systemErrorOf(database, file ? file : sqlite3_db_filename(database, "main")),
                              sqlite3_errmsg(database));
}

[[noreturn]] void throwDatabaseError(sqlite3* database, int result) {
    throw base::Error(errorDomain, result, failureText(database, result));
}

}  // namespace

HistoryStatement::HistoryStatement(sqlite3* database, std::string_view sql) : database_(database) {
    // SQLite takes the length as an int, so a longer text is refused before the cast could change
    // its size.
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) throw base::Error(errorDomain, SQLITE_TOOBIG, "statement too long");
    int result = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (result != SQLITE_OK) {
        // A failed prepare leaves the statement null, so this call does nothing and the connection
        // still holds the prepare's error for the next line.
        sqlite3_finalize(statement_);
        throwDatabaseError(database, result);
    }
}

HistoryStatement::~HistoryStatement() { sqlite3_finalize(statement_); }

void HistoryStatement::check(int result) const {
    if (result != SQLITE_OK) throwDatabaseError(database_, result);
}

void HistoryStatement::bindNull(int index) { check(sqlite3_bind_null(statement_, index)); }
void HistoryStatement::bind(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }
void HistoryStatement::bind(int index, double value) { check(sqlite3_bind_double(statement_, index, value)); }

void HistoryStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer need not
    // live until step().
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void HistoryStatement::bindBlob(int index, const void* bytes, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL: SQLite reads a null pointer as NULL.
    static const std::uint8_t empty = 0;
    check(sqlite3_bind_blob64(statement_, index, size ? bytes : &empty, size, SQLITE_TRANSIENT));
}

void HistoryStatement::bind(int index, const std::optional<std::string>& text) {
    text ? bind(index, std::string_view(*text)) : bindNull(index);
}
void HistoryStatement::bind(int index, const std::optional<std::int64_t>& value) {
    value ? bind(index, *value) : bindNull(index);
}
void HistoryStatement::bind(int index, const std::optional<double>& value) {
    value ? bind(index, *value) : bindNull(index);
}
void HistoryStatement::bind(int index, const std::optional<base::Bytes>& bytes) {
    bytes ? bindBlob(index, bytes->data(), bytes->size()) : bindNull(index);
}

bool HistoryStatement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throwDatabaseError(database_, result);
}

void HistoryStatement::reset() {
    // The result is ignored because it only repeats the error of the last step, which step() has
    // already thrown. Bindings survive a reset, so they are cleared separately; a parameter not
    // bound again is then NULL, not the previous value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool HistoryStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t HistoryStatement::int64(int column) const { return sqlite3_column_int64(statement_, column); }
double HistoryStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string HistoryStatement::text(int column) const {
    // The text is fetched before its size, since fetching may convert the value to UTF-8 and the
    // size must be that of the converted form. Using the size also keeps embedded zero bytes.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give empty
// bytes; optionalBlob tells them apart by the column type.
base::Bytes HistoryStatement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    int size = sqlite3_column_bytes(statement_, column);
    return bytes ? base::Bytes(bytes, bytes + size) : base::Bytes();
}

// NULL is checked first because text() would turn it into an empty string. The other optional
// readers do the same, as a NULL number would read as 0.
std::optional<std::string> HistoryStatement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}
std::optional<std::int64_t> HistoryStatement::optionalInt64(int column) const {
    if (isNull(column)) return std::nullopt;
    return int64(column);
}
std::optional<double> HistoryStatement::optionalReal(int column) const {
    if (isNull(column)) return std::nullopt;
    return real(column);
}
std::optional<base::Bytes> HistoryStatement::optionalBlob(int column) const {
    if (isNull(column)) return std::nullopt;
    return blob(column);
}

HistoryDatabase::HistoryDatabase(const std::filesystem::path& file) {
    // SQLite would create the file 0644, and gives its -wal and -shm files the database's mode.
    if (int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); created >= 0)
        ::close(created);
    // When the file already exists the exclusive creation above fails, which is ignored; a real
    // obstacle shows up in this open.
    int result = sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
    if (result != SQLITE_OK) {
        // The message is read from the handle, so it is built before the close.
        std::string message = failureText(handle_, result, file.c_str());
        // SQLite can hand back a connection even when opening fails, and the destructor does not
        // run for a constructor that throws, so it is closed here.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw base::Error(errorDomain, result, message);
    }
    // From here on the calls return extended codes, which then become the codes of the thrown
    // errors.
    sqlite3_extended_result_codes(handle_, 1);
}

HistoryDatabase::~HistoryDatabase() { sqlite3_close_v2(handle_); }

void HistoryDatabase::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string view does not promise, hence the copy.
    const std::string text(sql);
    const int result = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) throwDatabaseError(handle_, result);
}

HistoryDatabase::Transaction::Transaction(HistoryDatabase& database) : database_(database) {
    // IMMEDIATE takes the write lock up front, so a second connection waits on the busy timeout
    // instead of failing halfway through when it upgrades a read lock.
    database_.execute("BEGIN IMMEDIATE");
    // Reached only when BEGIN succeeded, as execute() throws otherwise; the destructor rolls back
    // while this is set.
    open_ = true;
}

HistoryDatabase::Transaction::~Transaction() {
    if (open_) sqlite3_exec(database_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool HistoryDatabase::Transaction::commit() {
    // Only the first call commits. A later one returns false and leaves failure() unchanged.
    if (!open_) return false;
    const int result = sqlite3_exec(database_.handle_, "COMMIT", nullptr, nullptr, nullptr);
    const bool committed = result == SQLITE_OK;
    if (!committed) {
        // The text is taken before the rollback, which would replace the connection's error. The
        // rollback is needed because a failed COMMIT, for instance on a busy database, can leave
        // the transaction open and block the next BEGIN.
        failure_ = failureText(database_.handle_, result);
        sqlite3_exec(database_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    open_ = false;
    return committed;
}

}  // namespace mirelunestorage::detail
