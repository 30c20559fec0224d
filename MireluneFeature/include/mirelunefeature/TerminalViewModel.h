#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirelunefeature {

struct TerminalCellMetrics {
    double cellWidth = 1;
    double cellHeight = 1;
    std::uint32_t cellWidthPixels = 1;
    std::uint32_t cellHeightPixels = 1;
    bool operator==(const TerminalCellMetrics&) const = default;
};

struct TerminalGridSize {
    std::uint16_t cols = 0;
    std::uint16_t rows = 0;
    bool operator==(const TerminalGridSize&) const = default;
};

// Where the text sits in the view: the text container's insets and its line fragment padding.
struct TerminalTextInsets {
    static constexpr double horizontal = 6;
    static constexpr double vertical = 4;
    static constexpr double padding = 2;
};

// One key press as the session takes it: a platform key code, its text and keyvarn::ModifierFlags.
struct TerminalKeyPress {
    std::uint16_t keyCode = 0;
    std::optional<std::string> characters;
    std::uint64_t modifierFlags = 0;
    bool isARepeat = false;
    bool operator==(const TerminalKeyPress&) const = default;
};

// The terminal view's rules, without a display.
namespace TerminalViewModel {

// A key without a platform key code of its own: it reaches the terminal through its text only.
inline constexpr std::uint16_t noKeyCode = 0xFFFF;

// The cell of a font whose "W" is `advance` wide and whose lines are `lineSpacing` apart, both
// rounded up to whole points, at the display's `scale`.
TerminalCellMetrics terminalCellMetrics(double advance, double lineSpacing, double scale);

// The grid that fits a content area, at least 20 x 5; absent when the area or the cell is empty.
std::optional<TerminalGridSize> gridSize(double contentWidth, double contentHeight, const TerminalCellMetrics& cell);

// The grid to send to the session, if any: an unforced report of the grid last reported sends nothing.
std::optional<TerminalGridSize> gridToReport(std::optional<TerminalGridSize> grid,
                                             const std::optional<TerminalGridSize>& lastReportedGridSize, bool force);

// The rows to scroll for a wheel event (negative: back into history), absent for no movement.
// A pixel delta (a trackpad) counts in cell heights, an angle delta of 120 is one line.
std::optional<int> scrollRows(double pixelDeltaY, double angleDeltaY, double cellHeight);

std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);
std::uint16_t keyCodeForQtKey(int qtKey);
// The press to send for a key event, absent when Qt handles it itself (command held).
std::optional<TerminalKeyPress> keyPressFor(int qtKey, Qt::KeyboardModifiers modifiers, const std::string& text,
                                            bool autoRepeat);

}  // namespace TerminalViewModel

}  // namespace mirelunefeature
