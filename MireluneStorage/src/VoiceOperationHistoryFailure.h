#pragma once

// What stopped the history store, told the same way whether an opening or a save failed.

#include <string>
#include <string_view>

namespace mirelunestorage::detail {

// The cause in a person's words ("the disk is full"), from SQLite's extended result code and the
// system's error number under it: SQLite keeps that number only for a file it could not open,
// read or write, so it is read for those codes, and alone for a result of 0 (a failure outside
// SQLite). `ownWords` (SQLite's message, or the failing call's) where neither says more.
std::string historyFailureText(int sqliteResult, int systemError, std::string_view ownWords);

}  // namespace mirelunestorage::detail
