/*
 * Presents plain data as a terminal screen: a test fills the rows, and the code that reads the
 * screen walks them row by row and cell by cell. The walk and the per-cell readers share one
 * cursor, so foreground, background and style answer for the cell nextCell last reached.
 */
#pragma once

#include <mirelunefeature/TerminalRenderState.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace mirelunefeature::testing {

// A render state of fixed rows, for screens the emulator cannot produce (long graphemes,
// invalid code points, a walk that cannot start).
class ScriptedRenderState final : public TerminalRenderState {
public:
    struct Cell {
        std::vector<std::uint32_t> codePoints;
        TerminalColor foreground;
        std::optional<TerminalColor> background;
        TerminalCellStyle style;
    };

    TerminalColor defaultFg{255, 255, 255};
    TerminalColor defaultBg{28, 28, 32};
    // Rows may differ in length; nextCell stops at the current row's own size, and an empty row
    // yields no cell.
    std::vector<std::vector<Cell>> rows;
    // startRows returns this as it stands, whatever rows holds.
    bool rowsAvailable = true;

    TerminalColor defaultForeground() const override { return defaultFg; }
    TerminalColor defaultBackground() const override { return defaultBg; }
    bool startRows() override;
    bool nextRow() override;
    bool nextCell() override;
    std::uint32_t codePointCount() const override;
    void codePoints(std::span<std::uint32_t> out) const override;
    TerminalColor foreground() const override { return cell().foreground; }
    std::optional<TerminalColor> background() const override { return cell().background; }
    TerminalCellStyle style() const override { return cell().style; }

private:
    const Cell& cell() const;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    // Tells the first nextRow, which lands on row 0, from later ones that add one; inRow_ does the
    // same for columns.
    bool started_ = false;
    bool inRow_ = false;
};

}  // namespace mirelunefeature::testing
