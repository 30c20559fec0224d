#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mirelunefeature {

// An sRGB colour as the terminal resolves it, one byte a component.
struct TerminalColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const TerminalColor&) const = default;
};

struct TerminalCellStyle {
    bool bold = false;
    bool italic = false;
    bool inverse = false;
    bool operator==(const TerminalCellStyle&) const = default;
};

// The visible screen of a terminal, walked row by row and cell by cell. Its users hold the
// emulator's lock while they walk it.
class TerminalRenderState {
public:
    virtual ~TerminalRenderState() = default;

    virtual TerminalColor defaultForeground() const = 0;
    virtual TerminalColor defaultBackground() const = 0;

    // Positions the walk before the first visible row; false when the rows cannot be walked.
    virtual bool startRows() = 0;
    // Moves to the next row, top to bottom, and before its first cell; false after the last.
    virtual bool nextRow() = 0;
    // Moves to the next cell of the row, left to right; false after the last.
    virtual bool nextCell() = 0;

    // The number of code points of the current cell's grapheme.
    virtual std::uint32_t codePointCount() const = 0;
    // Writes the grapheme's first code points, as many as `out` holds.
    virtual void codePoints(std::span<std::uint32_t> out) const = 0;
    virtual TerminalColor foreground() const = 0;
    // The cell's own background, absent when it shows the default one.
    virtual std::optional<TerminalColor> background() const = 0;
    virtual TerminalCellStyle style() const = 0;
};

}  // namespace mirelunefeature
