#pragma once

// A thin layer over one SQLite connection for the history store: prepared statements with
// bound parameters only, and errors as base::Error whose message is their cause in a person's
// words (historyFailureText), with SQLite's result code.

#include <base/Base64.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mirelunestorage::detail {

class HistoryStatement {
public:
    HistoryStatement(sqlite3* database, std::string_view sql);
    ~HistoryStatement();
    HistoryStatement(const HistoryStatement&) = delete;
    HistoryStatement& operator=(const HistoryStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    void bindNull(int index);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bindBlob(int index, const void* bytes, std::size_t size);
    void bind(int index, const std::optional<std::string>& text);
    void bind(int index, const std::optional<std::int64_t>& value);
    void bind(int index, const std::optional<double>& value);
    void bind(int index, const std::optional<base::Bytes>& bytes);

    // True for a row, false when done; throws base::Error on failure.
    bool step();
    void reset();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    base::Bytes blob(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::optional<std::int64_t> optionalInt64(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::optional<base::Bytes> optionalBlob(int column) const;

private:
    void check(int result) const;
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

class HistoryDatabase {
public:
    // Opens (creating when absent, mode 0600) the database file, never through a symbolic link;
    // throws base::Error when the file cannot be opened or is not a database.
    explicit HistoryDatabase(const std::filesystem::path& file);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Runs statements without parameters; throws base::Error.
    void execute(std::string_view sql);
    HistoryStatement prepare(std::string_view sql) { return HistoryStatement(handle_, sql); }

    // One write transaction. commit() reports whether the changes reached the file, and
    // failure() then says why, as the errors do; a failed commit, or a transaction never
    // committed, is rolled back.
    class Transaction {
    public:
        explicit Transaction(HistoryDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool commit();
        const std::string& failure() const { return failure_; }

    private:
        HistoryDatabase& database_;
        bool open_ = false;
        std::string failure_;
    };

private:
    sqlite3* handle_ = nullptr;
};

}  // namespace mirelunestorage::detail
