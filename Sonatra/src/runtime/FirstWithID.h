#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace sonatra::detail {

// The first row whose `id` equals `id` exactly; the one lookup of every registry.
template <class Row>
std::optional<Row> firstWithID(const std::vector<Row>& rows, std::string_view id) {
    auto found = std::ranges::find_if(rows, [&](const Row& row) { return row.id == id; });
    if (found == rows.end()) return std::nullopt;
    return *found;
}

}  // namespace sonatra::detail
