/*
 * Checks the height arithmetic of the auto-sizing prompt editor on plain numbers, then the widget
 * itself under simulated key presses. The widget fixture owns the string the editor is bound to:
 * typing reaches it through the write closure, which also counts the writes. A text changed from
 * outside travels the other way, and the editor takes it in when refresh() is called. Heights are
 * compared with a minimum computed from the editor's own font.
 */
#include <sonatrasettings/AutoSizingPromptTextEditor.h>

#include "WidgetApplicationFirst.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cmath>

namespace sonatrasettings {
namespace {

TEST(AutoSizingPromptHeightTest, FollowsTheLaidOutTextAboveThreeLines) {
    // 11 + 3 + 1 = 15 points a line: 3 lines and 2 points are 47.
    const PromptLineMetrics metrics{11, 3, 1};
    const PromptLineMetrics fractional{10.1, 2.3, 0};
    EXPECT_EQ(autoSizingPromptMinimumHeight(metrics), 47);
    EXPECT_EQ(autoSizingPromptMinimumHeight(fractional), 40) << "3 × 12.4 + 2 = 39.2 rounds up";

    struct Case {
        const char* label;
        double laidOut;
        double height;
    };
    // The target is the laid-out height plus 2, rounded up, and at least the minimum: 45 + 2 = 47
    // stays, 45.2 + 2 = 47.2 becomes 48, and 1500.4 + 2 = 1502.4 becomes 1503.
    const Case cases[] = {
        {"no text", 0, 47},
        {"three lines", 45, 47},
        {"just past the minimum", 45.2, 48},
        {"four lines", 60, 62},
        {"no upper limit", 1500.4, 1503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(autoSizingPromptTargetHeight(metrics, c.laidOut), c.height);
    }

    // A width below 1 is raised to 1, so an editor that has no size yet still gets a usable layout
    // width.
    EXPECT_EQ(autoSizingPromptLayoutWidth(0), 1) << "before the first layout";
    EXPECT_EQ(autoSizingPromptLayoutWidth(0.4), 1);
    EXPECT_EQ(autoSizingPromptLayoutWidth(400), 400);

    // The band includes its edges: a difference of exactly 0.5 either way is no change, while 0.6
    // is one. The result is the new height itself, not the difference.
    EXPECT_EQ(autoSizingPromptHeightChange(47, 47.5), std::nullopt) << "0.5 is inside the dead band";
    EXPECT_EQ(autoSizingPromptHeightChange(47, 46.5), std::nullopt);
    EXPECT_EQ(autoSizingPromptHeightChange(47, 47.6), 47.6);
    EXPECT_EQ(autoSizingPromptHeightChange(62, 47), 47);
}

class AutoSizingPromptTextEditorUiTest : public ::testing::Test {
protected:
    double minimum() const {
        const QFontMetricsF metrics(editor_.font());
        return autoSizingPromptMinimumHeight({metrics.ascent(), metrics.descent(), metrics.leading()});
    }
    // The width is fixed before showing because wrapping depends on it; the event pass lets
    // pending layout work finish before a test reads a height.
    void show() {
        editor_.resize(300, editor_.height());
        editor_.show();
        QApplication::processEvents();
    }

    // The application's font is DejaVu Sans, so the metrics stay the same on every machine; the
    // tests after these measure with the font they had.
    struct DejaVuApplication : testing::WidgetApplicationFirst {
        // The base is constructed first and `previous` reads the font before the body replaces it,
        // so the destructor puts back the font that was set before the test.
        DejaVuApplication() : previous(QApplication::font()) { QApplication::setFont(QFont("DejaVu Sans")); }
        ~DejaVuApplication() { QApplication::setFont(previous); }
        DejaVuApplication(const DejaVuApplication&) = delete;
        DejaVuApplication& operator=(const DejaVuApplication&) = delete;
        QFont previous;
    } application_;
    // Declared before editor_, whose closures use it and writes_ through `this`; the editor is
    // therefore built last and destroyed first.
    std::string text_;
    int writes_ = 0;
    AutoSizingPromptTextEditor editor_{{[this] { return text_; },
                                        [this](const std::string& text) {
                                            text_ = text;
                                            ++writes_;
                                        }}};
};

TEST_F(AutoSizingPromptTextEditorUiTest, GrowsWithItsLinesAndShrinksBackToThree) {
    show();
    EXPECT_EQ(editor_.measuredHeight(), minimum());
    EXPECT_EQ(editor_.height(), minimum());
    EXPECT_FALSE(editor_.viewport()->autoFillBackground());
    EXPECT_EQ(editor_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QTest::keyClicks(&editor_, "one");
    // Return goes before each word, so the text ends at three lines without an empty fourth.
    for (const char* line : {"two", "three"}) {
        QTest::keyClick(&editor_, Qt::Key_Return);
        QTest::keyClicks(&editor_, line);
    }
    EXPECT_EQ(editor_.height(), minimum()) << "three lines fit";
    EXPECT_EQ(text_, "one\ntwo\nthree");

    QTest::keyClick(&editor_, Qt::Key_Return);
    QTest::keyClicks(&editor_, "four");
    const double grown = editor_.measuredHeight();
    EXPECT_GT(grown, minimum());
    EXPECT_EQ(grown, std::floor(grown)) << "whole points";
    EXPECT_EQ(editor_.height(), grown);

    // Five presses remove the four letters of "four" and the line break before them.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(text_, "one\ntwo\nthree");
    EXPECT_EQ(editor_.measuredHeight(), minimum());

    QTest::keyClick(&editor_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(text_, "");
    EXPECT_EQ(editor_.measuredHeight(), minimum()) << "never below three lines";
}

TEST_F(AutoSizingPromptTextEditorUiTest, AnOutsideTextReplacesTheStringAndTypingKeepsTheCaret) {
    show();
    QTest::keyClicks(&editor_, "abcdef");
    auto cursor = editor_.textCursor();
    // Position 3 lies between "c" and "d", so the typed X leaves the caret at 4.
    cursor.setPosition(3);
    editor_.setTextCursor(cursor);
    QTest::keyClicks(&editor_, "X");
    editor_.refresh();  // what the page does after each write
    EXPECT_EQ(text_, "abcXdef");
    EXPECT_EQ(editor_.textCursor().position(), 4) << "an equal text leaves the caret alone";

    // Counted after the typing, so a write caused by the refresh below would show as a difference.
    const int writes = writes_;
    text_ = "1\n2\n3\n4\n5\n6";
    editor_.refresh();
    EXPECT_EQ(editor_.toPlainText().toStdString(), text_);
    EXPECT_EQ(writes_, writes) << "a text from outside is not written back";
    EXPECT_GT(editor_.measuredHeight(), minimum());
    EXPECT_TRUE(editor_.isUndoRedoEnabled());
}

}  // namespace
}  // namespace sonatrasettings
