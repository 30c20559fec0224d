#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonatrasettings::HistoryTextAbstractor {

// The trimmed text, cut after `limit` user-perceived characters with "..." appended (no space
// before the mark).
std::string abstract(std::string_view text, std::size_t limit);

}  // namespace sonatrasettings::HistoryTextAbstractor
