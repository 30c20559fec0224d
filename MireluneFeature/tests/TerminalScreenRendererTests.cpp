/*
 * Tests how a terminal's render state becomes attributed text, from three sides. Bytes written to
 * a real emulator check text, runs and colours; a scripted state supplies cells and failures that
 * the emulator does not produce; and tmux serves as an independent reference for the plain text.
 * The first and last go through renderBytes(), whose default size of 120 by 30 must equal the size
 * of the tmux pane.
 */
#include "TerminalTestSupport.h"

#include <mirelunefeature/TerminalScreenRenderer.h>
#include <mirelunefeature/VTermTerminalEmulator.h>
#include <mirelunefeature/testing/ScriptedRenderState.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QString>

namespace mirelunefeature {
using mirelunefeature::testing::ScriptedRenderState;

namespace {

// The background expected when the bytes set none; TextOfTheScreen compares it with the result of
// each case.
constexpr TerminalColor sessionBackground{28, 28, 32};

RenderResult renderBytes(const std::string& bytes, uint16_t cols = 120, uint16_t rows = 30) {
    auto terminal = VTermTerminalEmulator::create(cols, rows, 16384);
    terminal->write(bytes);
    return renderScreenNonisolated(terminal->renderState());
}

// The renderer's text is UTF-16, so run starts and lengths count UTF-16 units; this conversion is
// only for comparing with byte strings.
std::string utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

TEST(TerminalScreenRendererTest, TextOfTheScreen) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"empty screen", "", ""},
        {"prompt line", "user@host:~$ ", "user@host:~$"},
        {"blank row between", "ab\r\n\r\nc", "ab\n\nc"},
        {"trailing coloured spaces dropped", "x\x1b[41m\x1b[K\x1b[0m", "x"},
        {"spaces before a colour change stay", "a   \x1b[31mb\x1b[0m", "a   b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderResult result = renderBytes(c.bytes);
        EXPECT_EQ(utf8(result.attributed.plainText()), c.expected);
        EXPECT_EQ(result.bg, sessionBackground);
    }
}

TEST(TerminalScreenRendererTest, LineFeedsBelongToNoRun) {
    const RenderResult result = renderBytes("ab\r\n\r\nc");
    // The text is "ab\n\nc": ab fills offsets 0 and 1, the two line feeds take 2 and 3, and c
    // starts at 4. The blank row adds no run.
    ASSERT_EQ(result.attributed.runs.size(), 2u);
    EXPECT_EQ(result.attributed.runs[0].start, 0u);
    EXPECT_EQ(result.attributed.runs[0].length, 2u);
    EXPECT_EQ(result.attributed.runs[1].start, 4u);
    EXPECT_EQ(result.attributed.runs[1].background, sessionBackground) << "the default background itself";
}

TEST(TerminalScreenRendererTest, ColoursAndStyles) {
    // Red, then red bold: one run in the style of its last cell.
    const RenderResult red = renderBytes("\x1b[31mab\x1b[1mc\x1b[0m");
    // Bold alone does not split the run: all three cells share their colours, so the length is 3
    // and the style is that of c.
    ASSERT_EQ(red.attributed.runs.size(), 1u);
    const TerminalAttributedText::Run& run = red.attributed.runs[0];
    EXPECT_EQ(run.length, 3u);
    EXPECT_GT(run.foreground.red, 150);
    EXPECT_LT(run.foreground.green, 100);
    EXPECT_TRUE(run.bold);

    // Reverse video swaps the cell's colours.
    const RenderResult inverse = renderBytes("\x1b[38;2;10;20;30;48;2;200;210;220;7mx\x1b[0m");
    // The sequence sets foreground 10, 20, 30 and background 200, 210, 220, then 7 reverses them,
    // so the expected values appear exchanged.
    ASSERT_EQ(inverse.attributed.runs.size(), 1u);
    EXPECT_EQ(inverse.attributed.runs[0].foreground, (TerminalColor{200, 210, 220}));
    EXPECT_EQ(inverse.attributed.runs[0].background, (TerminalColor{10, 20, 30}));

    // The i is made red as well as italic because a change of colour starts a new run.
    const RenderResult italic = renderBytes("a\x1b[3;31mi\x1b[0m");
    ASSERT_EQ(italic.attributed.runs.size(), 2u);
    EXPECT_FALSE(italic.attributed.runs[0].italic);
    EXPECT_TRUE(italic.attributed.runs[1].italic);
}

// Cells differ only in their code points; the other fields are fixed, so they cannot account for a
// difference between cases.
ScriptedRenderState::Cell scriptedCell(std::vector<uint32_t> codePoints) {
    return {std::move(codePoints), {255, 255, 255}, std::nullopt, {}};
}

TEST(TerminalScreenRendererTest, CellsTheEmulatorCannotMake) {
    struct Case {
        const char* name;
        std::vector<uint32_t> codePoints;
        std::u16string expected;
    };
    // Letters a to t; the renderer keeps the first 16, which end at p.
    std::vector<uint32_t> long20;
    for (uint32_t index = 0; index < 20; ++index) long20.push_back(U'a' + index);
    // 0xD800 and 0xDFFF are surrogates and 0x110000 lies one past the last Unicode code point. A
    // cell left with nothing valid still yields a space, so later cells keep their column.
    const Case cases[] = {
        {"more than 16 code points", long20, u"abcdefghijklmnop"},
        {"zero and invalid code points", {0, 0xD800, 0x110000}, u" "},
        {"invalid ones dropped among valid", {U'e', 0xDFFF, 0x301}, u"e\u0301"},
        {"astral code point", {0x1F600}, u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRenderState state;
        // The z closes the row: a space in the last place would be dropped as a trailing blank,
        // and the second case could not show it.
        state.rows = {{scriptedCell(c.codePoints), scriptedCell({U'z'})}};
        EXPECT_EQ(renderScreenNonisolated(state).attributed.plainText(), c.expected + u"z");
    }
}

TEST(TerminalScreenRendererTest, RowsThatCannotBeWalkedGiveOnlyTheBackground) {
    ScriptedRenderState state;
    state.defaultBg = {1, 2, 3};
    // The row does hold a letter, so empty text shows that the unavailable rows were skipped and
    // not merely blank.
    state.rows = {{scriptedCell({U'a'})}};
    state.rowsAvailable = false;
    const RenderResult result = renderScreenNonisolated(state);
    EXPECT_TRUE(result.attributed.text.empty());
    EXPECT_TRUE(result.attributed.runs.empty());
    EXPECT_EQ(result.bg, (TerminalColor{1, 2, 3}));
}

// The plain text of our screen is what an independent terminal shows for the same bytes.
TEST(TerminalReferenceScreenIntegrationTest, PlainTextMatchesTmux) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In "cursor moves", X overwrites the third column of row 1, giving liXe1, and Y lands in row
    // 3 after four spaces. In "erase in line", the cursor returns, moves three columns right and
    // erases the rest, leaving abc.
    const Case cases[] = {
        {"colours", "\x1b[31mred\x1b[0m plain \x1b[1;32mgreen bold\x1b[0m\r\nnext line\r\n"},
        {"cursor moves", "line1\r\nline2\r\n\x1b[1;3HX\x1b[3;5HY"},
        {"erase in line", "abcdefgh\r\x1b[3C\x1b[K\r\nkeep"},
        {"carriage return overwrite", "hello world\rHELLO\r\n"},
        {"alternate screen", "main text\r\n\x1b[?1049hALT\x1b[?1049l after"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A socket for each case gives it a tmux server of its own, and kill-server below ends
        // just that one.
        const QString socket = dir.filePath(QString("tmux%1.sock").arg(index++));
        const QString file = dir.filePath("bytes");
        {
            // The inner scope closes the file, and so flushes it, before the pane's cat reads it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        }
        // The pane prints the bytes, then waits so its screen can be captured.
        const QString command = "stty -onlcr -echo; cat '" + file + "'; printf '\\033[?25l'; sleep 30";
        // With -onlcr the pane's terminal adds no carriage returns to the bytes, and /dev/null as
        // configuration keeps a user's tmux settings out of the comparison.
        QProcess::execute("tmux", {"-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", "120", "-y", "30", command});
        std::string captured;
        // new-session -d returns without waiting for the command, so early captures can be blank;
        // polling goes on until something other than line feeds appears.
        mirelunefeature::testing::waitUntil([&] {
            captured = mirelunefeature::testing::programOutput("tmux", {"-S", socket, "capture-pane", "-p"});
            return !captured.empty() && captured.find_first_not_of('\n') != std::string::npos;
        });
        QProcess::execute("tmux", {"-S", socket, "kill-server"});
        while (!captured.empty() && captured.back() == '\n') captured.pop_back();
        // tmux drops trailing blanks of each line as the renderer does.
        EXPECT_EQ(utf8(renderBytes(c.bytes).attributed.plainText()), captured);
    }
}

}  // namespace

}  // namespace mirelunefeature
