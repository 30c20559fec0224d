#include <mirelunefeature/TerminalViewModel.h>

#include <keyvarn/ModifierFlags.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
using keyvarn::ModifierFlags;

namespace {

TEST(TerminalViewModelTest, CellMetrics) {
    EXPECT_EQ(TerminalViewModel::terminalCellMetrics(7.2, 15.1, 1), (TerminalCellMetrics{8, 16, 8, 16}));
    EXPECT_EQ(TerminalViewModel::terminalCellMetrics(7.2, 15.1, 2), (TerminalCellMetrics{8, 16, 16, 32}));
    EXPECT_EQ(TerminalViewModel::terminalCellMetrics(0, 0, 1), (TerminalCellMetrics{1, 1, 0, 0}));
}

TEST(TerminalViewModelTest, GridThatFits) {
    const TerminalCellMetrics cell{8, 16, 8, 16};
    struct Case {
        const char* name;
        double width;
        double height;
        std::optional<TerminalGridSize> expected;
    };
    const Case cases[] = {
        // 976 - 12 - 4 = 960 wide: 120 cells; 488 - 8 = 480 high: 30 rows.
        {"fits 120 x 30", 976, 488, TerminalGridSize{120, 30}},
        {"too small", 50, 20, TerminalGridSize{20, 5}},
        {"zero width", 0, 400, std::nullopt},
        {"zero height", 400, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalViewModel::gridSize(c.width, c.height, cell), c.expected);
    }
}

TEST(TerminalViewModelTest, GridReports) {
    const TerminalGridSize grid{120, 30};
    EXPECT_EQ(TerminalViewModel::gridToReport(grid, std::nullopt, false), grid);
    EXPECT_EQ(TerminalViewModel::gridToReport(grid, grid, false), std::nullopt) << "the same grid unforced";
    EXPECT_EQ(TerminalViewModel::gridToReport(grid, grid, true), grid) << "forced";
    EXPECT_EQ(TerminalViewModel::gridToReport(std::nullopt, grid, true), std::nullopt);
}

TEST(TerminalViewModelTest, ScrollRows) {
    struct Case {
        const char* name;
        double pixelDelta;
        double angleDelta;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"a 0.3-line trackpad delta gives one row", 0.3 * 16, 0, -1},
        {"a notch gives one line back", 0, 120, -1},
        {"a notch down", 0, -120, 1},
        {"three lines of pixels", -48, 0, 3},
        {"no movement", 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalViewModel::scrollRows(c.pixelDelta, c.angleDelta, 16), c.expected);
    }
}

TEST(TerminalViewModelTest, KeyRouting) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::string text;
        std::optional<TerminalKeyPress> expected;
    };
    const Case cases[] = {
        {"Super with a key stays with Qt", Qt::Key_C, Qt::MetaModifier, "c", std::nullopt},
        {"Ctrl-letter", Qt::Key_C, Qt::ControlModifier, "\x03", TerminalKeyPress{8, "\x03", ModifierFlags::control}},
        {"Escape", Qt::Key_Escape, {}, "\x1b", TerminalKeyPress{53, "\x1b", 0}},
        {"Tab", Qt::Key_Tab, {}, "\t", TerminalKeyPress{48, "\t", 0}},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", TerminalKeyPress{48, std::nullopt, ModifierFlags::shift}},
        {"Return", Qt::Key_Return, {}, "\r", TerminalKeyPress{36, "\r", 0}},
        {"the keypad's Enter is Return", Qt::Key_Enter, Qt::KeypadModifier, "\r", TerminalKeyPress{36, "\r", 0}},
        {"Up", Qt::Key_Up, {}, "", TerminalKeyPress{126, std::nullopt, 0}},
        {"Left", Qt::Key_Left, {}, "", TerminalKeyPress{123, std::nullopt, 0}},
        {"Alt as option", Qt::Key_B, Qt::AltModifier, "b", TerminalKeyPress{11, "b", ModifierFlags::option}},
        {"a key without a code", Qt::Key_Print, {}, "", TerminalKeyPress{TerminalViewModel::noKeyCode, std::nullopt, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalViewModel::keyPressFor(c.key, c.modifiers, c.text, false), c.expected);
    }
    EXPECT_TRUE(TerminalViewModel::keyPressFor(Qt::Key_A, {}, "a", true)->isARepeat);
}

}  // namespace

}  // namespace mirelunefeature
