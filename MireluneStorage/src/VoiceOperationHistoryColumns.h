#pragma once

// The history table's columns, listed once: the schema, the column list of every query, and
// the bind and read positions of a row all come from the list in the .cpp.

#include "VoiceOperationHistoryDatabase.h"

#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include <string>

namespace mirelunestorage::detail::historycolumns {

// CREATE TABLE with one column a record field, in record order; the first is the key.
const std::string& createTable();
// "SELECT <every column> FROM <table>", for a WHERE or ORDER BY to follow.
const std::string& selectAll();
const std::string& insertOrReplace();

// Binds a record's fields to parameters 1... in column order.
void bindRecord(HistoryStatement& statement, const VoiceOperationHistoryRecord& record);
// Reads a row of selectAll().
VoiceOperationHistoryRecord readRecord(const HistoryStatement& row);

void bindID(HistoryStatement& statement, int index, const base::UUID& id);
base::UUID readID(const HistoryStatement& statement, int column);

}  // namespace mirelunestorage::detail::historycolumns
