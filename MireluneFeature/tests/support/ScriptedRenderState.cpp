/*
 * Walks the scripted rows with a cursor: startRows rewinds it, nextRow moves down, nextCell moves
 * right, and the readers look at the cell it stands on.
 */
#include <mirelunefeature/testing/ScriptedRenderState.h>

#include <algorithm>

namespace mirelunefeature::testing {

bool ScriptedRenderState::startRows() {
    started_ = false;
    return rowsAvailable;
}

bool ScriptedRenderState::nextRow() {
    // With two rows, the calls after startRows give true, true, false.
    row_ = started_ ? row_ + 1 : 0;
    started_ = true;
    inRow_ = false;
    return row_ < rows.size();
}

bool ScriptedRenderState::nextCell() {
    column_ = inRow_ ? column_ + 1 : 0;
    inRow_ = true;
    return column_ < rows[row_].size();
}

std::uint32_t ScriptedRenderState::codePointCount() const { return static_cast<std::uint32_t>(cell().codePoints.size()); }

void ScriptedRenderState::codePoints(std::span<std::uint32_t> out) const {
    const std::vector<std::uint32_t>& points = cell().codePoints;
    // Five code points into a span of two write two; surplus room in a larger span stays
    // untouched.
    std::copy_n(points.begin(), std::min(out.size(), points.size()), out.begin());
}

// Indexes unchecked, so the latest nextRow and nextCell must both have returned true.
const ScriptedRenderState::Cell& ScriptedRenderState::cell() const { return rows[row_][column_]; }

}  // namespace mirelunefeature::testing
