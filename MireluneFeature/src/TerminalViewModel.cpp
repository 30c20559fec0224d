#include <mirelunefeature/TerminalViewModel.h>

#include <keyvarn/ModifierFlags.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirelunefeature {

namespace {

constexpr std::pair<int, std::uint16_t> qtKeyCodes[] = {
    {Qt::Key_A, 0},          {Qt::Key_S, 1},          {Qt::Key_D, 2},         {Qt::Key_F, 3},
    {Qt::Key_H, 4},          {Qt::Key_G, 5},          {Qt::Key_Z, 6},         {Qt::Key_X, 7},
    {Qt::Key_C, 8},          {Qt::Key_V, 9},          {Qt::Key_B, 11},        {Qt::Key_Q, 12},
    {Qt::Key_W, 13},         {Qt::Key_E, 14},         {Qt::Key_R, 15},        {Qt::Key_Y, 16},
    {Qt::Key_T, 17},         {Qt::Key_1, 18},         {Qt::Key_2, 19},        {Qt::Key_3, 20},
    {Qt::Key_4, 21},         {Qt::Key_6, 22},         {Qt::Key_5, 23},        {Qt::Key_Equal, 24},
    {Qt::Key_9, 25},         {Qt::Key_7, 26},         {Qt::Key_Minus, 27},    {Qt::Key_8, 28},
    {Qt::Key_0, 29},         {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31},     {Qt::Key_U, 32},
    {Qt::Key_BracketLeft, 33}, {Qt::Key_I, 34},       {Qt::Key_P, 35},        {Qt::Key_Return, 36},
    {Qt::Key_Enter, 36},     {Qt::Key_L, 37},         {Qt::Key_J, 38},        {Qt::Key_Apostrophe, 39},
    {Qt::Key_K, 40},         {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43},
    {Qt::Key_Slash, 44},     {Qt::Key_N, 45},         {Qt::Key_M, 46},        {Qt::Key_Period, 47},
    {Qt::Key_Tab, 48},       {Qt::Key_Backtab, 48},   {Qt::Key_Space, 49},    {Qt::Key_QuoteLeft, 50},
    {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},    {Qt::Key_Home, 115},    {Qt::Key_PageUp, 116},
    {Qt::Key_Delete, 117},   {Qt::Key_End, 119},      {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123},
    {Qt::Key_Right, 124},    {Qt::Key_Down, 125},     {Qt::Key_Up, 126},
};

constexpr std::uint32_t maxGridSide = 65535;

std::uint16_t gridSide(double usable, double cell, std::uint32_t minimum) {
    const double cells = std::floor(usable / cell);
    return static_cast<std::uint16_t>(std::clamp<double>(cells, minimum, maxGridSide));
}

}  // namespace

TerminalCellMetrics TerminalViewModel::terminalCellMetrics(double advance, double lineSpacing, double scale) {
    const double width = std::ceil(advance);
    const double height = std::ceil(lineSpacing);
    return {std::max(width, 1.0), std::max(height, 1.0), static_cast<std::uint32_t>(std::lround(width * scale)),
            static_cast<std::uint32_t>(std::lround(height * scale))};
}

std::optional<TerminalGridSize> TerminalViewModel::gridSize(double contentWidth, double contentHeight,
                                                            const TerminalCellMetrics& cell) {
    if (contentWidth <= 0 || contentHeight <= 0 || cell.cellWidth <= 0 || cell.cellHeight <= 0) return std::nullopt;
    const double usableWidth =
        std::max(1.0, contentWidth - 2 * TerminalTextInsets::horizontal - 2 * TerminalTextInsets::padding);
    const double usableHeight = std::max(1.0, contentHeight - 2 * TerminalTextInsets::vertical);
    return TerminalGridSize{gridSide(usableWidth, cell.cellWidth, 20), gridSide(usableHeight, cell.cellHeight, 5)};
}

std::optional<TerminalGridSize> TerminalViewModel::gridToReport(std::optional<TerminalGridSize> grid,
                                                                const std::optional<TerminalGridSize>& lastReportedGridSize,
                                                                bool force) {
    if (!grid || (!force && lastReportedGridSize == grid)) return std::nullopt;
    return grid;
}

std::optional<int> TerminalViewModel::scrollRows(double pixelDeltaY, double angleDeltaY, double cellHeight) {
    const double lines = pixelDeltaY != 0 ? pixelDeltaY / std::max(cellHeight, 1.0) : angleDeltaY / 120.0;
    if (lines == 0) return std::nullopt;
    const int count = std::max(1, static_cast<int>(std::lround(std::abs(lines))));
    return lines > 0 ? -count : count;
}

std::uint64_t TerminalViewModel::modifierFlags(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= keyvarn::ModifierFlags::shift;
    if (modifiers & Qt::ControlModifier) flags |= keyvarn::ModifierFlags::control;
    if (modifiers & Qt::AltModifier) flags |= keyvarn::ModifierFlags::option;
    if (modifiers & Qt::MetaModifier) flags |= keyvarn::ModifierFlags::command;
    return flags;
}

std::uint16_t TerminalViewModel::keyCodeForQtKey(int qtKey) {
    for (const auto& [key, code] : qtKeyCodes)
        if (key == qtKey) return code;
    return noKeyCode;
}

std::optional<TerminalKeyPress> TerminalViewModel::keyPressFor(int qtKey, Qt::KeyboardModifiers modifiers,
                                                               const std::string& text, bool autoRepeat) {
    const std::uint64_t flags = modifierFlags(modifiers);
    if (flags & keyvarn::ModifierFlags::command) return std::nullopt;
    TerminalKeyPress press{keyCodeForQtKey(qtKey), std::nullopt, flags, autoRepeat};
    if (!text.empty()) press.characters = text;
    return press;
}

}  // namespace mirelunefeature
