/*
 * Derives the history table's SQL and its row conversions from the record's tuple of values, so
 * that schema, column lists, binding and reading share one order. The tuple is walked with a
 * running index: createTable looks at the element types, bindRecord and readRecord at the
 * elements. The record's columnNames() must run parallel to the tuple, because names and values
 * are matched by index alone. The SQL strings are built on first use and then handed out by
 * reference.
 */
#include "VoiceOperationHistoryColumns.h"

#include <algorithm>
#include <tuple>
#include <type_traits>

namespace mirelunestorage::detail::historycolumns {

namespace {

using R = VoiceOperationHistoryRecord;

constexpr std::string_view table = "voice_operation_history_record";

// The record's values are the columns, in their order: calls `visit(value, index)` for each.
template <class Values, class Visit>
void forEachColumn(Values&& values, Visit&& visit) {
    int index = 0;
    // The comma fold runs from left to right, which keeps the index equal to the tuple position.
    std::apply([&](auto&... value) { (visit(value, index++), ...); }, values);
}

// Strips one optional layer, so that a type and its optional share an SQL type.
template <class T> struct StoredType { using type = T; };
template <class T> struct StoredType<std::optional<T>> { using type = T; };

// The SQL type of a field; an optional field may be NULL.
template <class T>
std::string columnType() {
    using Stored = typename StoredType<T>::type;
    std::string type;
    if constexpr (std::is_same_v<Stored, base::UUID> || std::is_same_v<Stored, base::Bytes>)
        type = "BLOB";
    else if constexpr (std::is_same_v<Stored, std::string>)
        type = "TEXT";
    else if constexpr (std::is_same_v<Stored, base::Date> || std::is_same_v<Stored, double>)
        type = "REAL";
    else
        type = "INTEGER";
    // Nothing was stripped, so the field is not optional: double gives "REAL NOT NULL", an
    // optional double just "REAL".
    if constexpr (std::is_same_v<Stored, T>) type += " NOT NULL";
    return type;
}

std::string columnNames() {
    std::string names;
    for (const auto& name : R::columnNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Optionals take the last branch, whose overloads write NULL when empty. A plain string would
// convert equally well to a view and to an optional string, so the view is spelled out to settle
// the overload.
template <class T>
void bindField(HistoryStatement& statement, int index, const T& value) {
    if constexpr (std::is_same_v<T, base::UUID>)
        bindID(statement, index, value);
    else if constexpr (std::is_same_v<T, base::Date>)
        statement.bind(index, value.secondsSinceReferenceDate);
    else if constexpr (std::is_same_v<T, std::string>)
        statement.bind(index, std::string_view(value));
    else
        statement.bind(index, value);
}

// The last branch serves optional blobs. A plain integer field has no branch and would not compile
// there.
template <class T>
T readField(const HistoryStatement& row, int column) {
    if constexpr (std::is_same_v<T, base::UUID>) return readID(row, column);
    else if constexpr (std::is_same_v<T, base::Date>) return base::Date{row.real(column)};
    else if constexpr (std::is_same_v<T, std::string>) return row.text(column);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) return row.optionalText(column);
    else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>) return row.optionalInt64(column);
    else if constexpr (std::is_same_v<T, std::optional<double>>) return row.optionalReal(column);
    else return row.optionalBlob(column);
}

}  // namespace

const std::string& createTable() {
    static const std::string sql = [] {
        std::string text = "CREATE TABLE IF NOT EXISTS " + std::string(table) + " (\n";
        forEachColumn(R::Values{}, [&](const auto& value, int index) {
            using T = std::remove_cvref_t<decltype(value)>;
            if (index > 0) text += ",\n";
            // Index 0 alone becomes the key, so the identifying field must stay first in the
            // record.
            text += "    " + R::columnNames()[static_cast<std::size_t>(index)] + " " + columnType<T>() + (index == 0 ? " PRIMARY KEY" : "");
        });
        return text + "\n);\n";
    }();
    return sql;
}

const std::string& selectAll() {
    static const std::string sql = "SELECT " + columnNames() + " FROM " + std::string(table);
    return sql;
}

// Saving a record whose key is already in the table replaces that row instead of adding a second
// one.
const std::string& insertOrReplace() {
    static const std::string sql = [] {
        std::string placeholders;
        for (std::size_t index = 0; index < R::columnNames().size(); ++index) placeholders += index > 0 ? ", ?" : "?";
        return "INSERT OR REPLACE INTO " + std::string(table) + " (" + columnNames() + ") VALUES (" + placeholders + ")";
    }();
    return sql;
}

void bindRecord(HistoryStatement& statement, const VoiceOperationHistoryRecord& record) {
    forEachColumn(record.values, [&](const auto& value, int index) { bindField(statement, index + 1, value); });
}

VoiceOperationHistoryRecord readRecord(const HistoryStatement& row) {
    VoiceOperationHistoryRecord record;
    // Result columns count from 0, so the index is used as it is, while bindRecord adds 1 for
    // parameters.
    forEachColumn(record.values, [&](auto& value, int index) { value = readField<std::remove_cvref_t<decltype(value)>>(row, index); });
    return record;
}

void bindID(HistoryStatement& statement, int index, const base::UUID& id) {
    statement.bindBlob(index, id.bytes.data(), id.bytes.size());
}

base::UUID readID(const HistoryStatement& statement, int column) {
    base::UUID id;
    base::Bytes bytes = statement.blob(column);
    // A blob of another length, or NULL, is not copied and leaves the id as its default
    // constructor made it.
    if (bytes.size() == id.bytes.size()) std::copy(bytes.begin(), bytes.end(), id.bytes.begin());
    return id;
}

}  // namespace mirelunestorage::detail::historycolumns
