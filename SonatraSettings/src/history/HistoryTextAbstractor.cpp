#include <sonatrasettings/history/HistoryTextAbstractor.h>

#include <base/Text.h>

namespace sonatrasettings {

std::string HistoryTextAbstractor::abstract(std::string_view text, std::size_t limit) {
    auto trimmed = base::trimmed(text);
    if (limit >= base::graphemeCount(trimmed)) return trimmed;
    return base::trimmed(base::graphemePrefix(trimmed, limit)) + "...";
}

}  // namespace sonatrasettings
