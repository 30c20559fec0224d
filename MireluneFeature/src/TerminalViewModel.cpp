#include <mirelunefeature/TerminalViewModel.h>

#include <keyvarn/ModifierFlags.h>
#include <platform/ui/KeyEventTranslation.h>

#include <algorithm>
#include <cmath>

namespace mirelunefeature {

namespace {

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
    // A terminal takes the keypad's Enter as Return, as xterm does outside application keypad mode.
    if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
    return platform::ui::macKeyCodeForQtKey(qtKey).value_or(noKeyCode);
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
