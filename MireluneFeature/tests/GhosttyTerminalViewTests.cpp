/*
 * Drives a terminal view and the session behind it with real Qt events, then checks both ends: the
 * text in the widget and what the child process prints back. The fixture prepares the application
 * and checks the font, and its helpers show a widget, read its text and press keys. A test with a
 * session declares it before the view, so the view is destroyed first and never outlives the
 * pointer it was given. Child output arrives through the event loop, so tests wait for it with
 * waitUntil.
 */
#include "TerminalTestSupport.h"
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/GhosttyTerminalView.h>
#include <mirelunefeature/TerminalContainerView.h>
#include <mirelunefeature/TerminalTextView.h>

#include <keyvarn/ModifierFlags.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace mirelunefeature {
using namespace mirelunefeature::testing;

namespace {

class GhosttyTerminalViewUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        // Fontconfig keeps what it allocates for its first lookup of a family until the process
        // ends; the leak checker would count it against the first test that shows text.
        platform::testing::LeaksIgnored fontconfigCache;
        // Cell sizes, and with them the grid and the screenshots, depend on the fixed font. A
        // fatal failure in SetUp keeps googletest from running the test body, so another font is
        // reported here and not as a puzzling grid mismatch.
        ASSERT_EQ(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(), "DejaVu Sans Mono")
            << "fonts-dejavu-core";
    }

    static void show(QWidget& widget, int width = 800, int height = 500) {
        widget.resize(width, height);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget, platform::testing::hangGuardMilliseconds));
        // Handles what showing has queued, so callers can read the grid and the focus straight
        // away.
        QCoreApplication::processEvents();
    }

    // Reads the widget, not the session: it can lag behind the session's transcript until the view
    // has refreshed.
    static std::string viewText(const GhosttyTerminalView& view) {
        return view.container()->textView()->toPlainText().toStdString();
    }

    // Delivers the press synchronously and straight to the widget. It bypasses Qt's shortcut
    // handling and sends no matching release, so tests that care about those send the events
    // themselves.
    static void press(QWidget& target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&target, &event);
    }
};

TEST_F(GhosttyTerminalViewUiTest, WithoutASessionPlainBlack) {
    GhosttyTerminalView view(nullptr, 11);
    show(view, 300, 200);
    // Without a session there is no container, which is why the helpers and tests that use
    // container() need a view with a session.
    EXPECT_EQ(view.container(), nullptr);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
    platform::ui::testing::saveScreenshot(view, "no-session");
}

TEST_F(GhosttyTerminalViewUiTest, GridReportsReachTheSession) {
    GhosttyTerminalSession session;
    GhosttyTerminalView view(&session, 11);
    show(view);
    TerminalContainerView& container = *view.container();
    ASSERT_TRUE(container.lastReportedGridSize().has_value());
    EXPECT_EQ(session.cols(), container.lastReportedGridSize()->cols);
    EXPECT_EQ(session.rows(), container.lastReportedGridSize()->rows);
    EXPECT_NE(session.cols(), 120) << "the view's grid, not the initial one";

    // 20 columns in 100 pixels would leave 5 pixels each, and 5 rows in 40 pixels 8 each, too
    // little for this font, so the values below are the lower limits and not a measured fit.
    view.resize(100, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(session.cols(), 20) << "too small still gives 20 columns";
    EXPECT_EQ(session.rows(), 5);

    // The same grid again: unforced it sends nothing; forced it reaches the session, which
    // sends the child no WINCH. A line typed after the reports is answered after any WINCH
    // they sent.
    startEchoingPeer(session);
    // The peer was started after the resizes above, so a WINCH in its transcript can only come
    // from the reports that follow.
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("ready") != std::string::npos; }));
    container.reportTerminalSizeIfNeeded(false);
    container.reportTerminalSizeIfNeeded(true);
    session.sendText("mark\n");
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("seen mark") != std::string::npos; }));
    EXPECT_EQ(session.plainTextTranscript().find("WINCH"), std::string::npos);
    session.close();
}

TEST_F(GhosttyTerminalViewUiTest, NewOutputScrollsToTheEndAndWheelScrollsHistory) {
    GhosttyTerminalSession session;
    GhosttyTerminalView view(&session, 11);
    show(view, 600, 300);
    std::string lines;
    for (int index = 0; index < 200; ++index) lines += "line " + std::to_string(index) + "\r\n";
    session.feedTerminal(lines);
    QScrollBar* bar = view.container()->textView()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return viewText(view).find("line 199") != std::string::npos; }));
    EXPECT_EQ(bar->value(), bar->maximum());

    const std::string firstLine = viewText(view).substr(0, viewText(view).find('\n'));
    const int firstNumber = std::stoi(firstLine.substr(5));
    // An angle delta of 120 is one wheel notch, and positive means back into history. The pixel
    // delta is left null, so only the angle counts.
    QWheelEvent notch(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.container()->textView()->viewport(), &notch);
    EXPECT_TRUE(waitUntil([&] { return viewText(view).rfind("line " + std::to_string(firstNumber - 1) + "\n", 0) == 0; }))
        << "one line back: " << viewText(view).substr(0, 40);
    platform::ui::testing::saveScreenshot(view, "scrolled-back");
}

TEST_F(GhosttyTerminalViewUiTest, KeysGoToTheTerminal) {
    GhosttyTerminalSession session;
    GhosttyTerminalView view(&session, 11);
    show(view);
    // Without -icanon bytes would wait for a full line, without -isig Ctrl-C would interrupt the
    // child, and without -echo typed keys would appear twice. cat -v then makes control bytes
    // readable, and "ready" is printed only once the modes are set.
    session.start("/bin/sh", {"/bin/sh", "-c", "stty -icanon -isig -echo; echo ready; exec cat -v"});
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("ready") != std::string::npos; }));
    TerminalTextView& text = *view.container()->textView();
    EXPECT_TRUE(text.hasFocus()) << "focused when shown";

    // Qt sends this event before a key press that might be a shortcut; accepting it makes the key
    // arrive as ordinary input.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, "\x03");
    QApplication::sendEvent(&text, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()) << "application shortcuts never take Ctrl-letters";

    press(text, Qt::Key_C, Qt::ControlModifier, "\x03");
    press(text, Qt::Key_Tab, {}, "\t");
    press(text, Qt::Key_Up, {}, "");
    press(text, Qt::Key_Q, Qt::MetaModifier, "q");  // stays with Qt
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&text, &release);
    press(text, Qt::Key_Escape, {}, "\x1b");
    press(text, Qt::Key_Return, {}, "\r");
    EXPECT_TRUE(text.hasFocus()) << "Tab does not move the focus";
    // Ctrl-C gives ^C, Tab a plain tab, Up ^[[A and Escape ^[. They must be adjacent, so a byte
    // from the Meta-Q press or the X release, both sent before Escape, would break the match.
    EXPECT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("^C\t^[[A^[") != std::string::npos; }))
        << session.plainTextTranscript();
    EXPECT_EQ(session.plainTextTranscript().find('q'), std::string::npos);
    EXPECT_EQ(session.plainTextTranscript().find('x'), std::string::npos);
    session.close();
}

TEST_F(GhosttyTerminalViewUiTest, DemonstrationRun) {
    GhosttyTerminalSession session;
    GhosttyTerminalView view(&session, 11);
    show(view, 900, 420);
    session.start("/bin/bash", {"/bin/bash", "--norc", "--noprofile", "-c",
                                "cd /usr && printf '\\033[1;31mred\\033[0m\\n'; ls --color=always; exit 2"});
    ASSERT_TRUE(waitUntil([&] { return !session.isChildRunning(); }));
    EXPECT_EQ(session.exitCode(), 2);
    // The view refreshes on a later pass of the event loop than the session's last publication.
    ASSERT_TRUE(waitUntil([&] {
        return viewText(view) == QString::fromStdU16String(session.attributedString().plainText()).toStdString();
    }));
    // The colour codes must not show up as text. "red" stays on top only while the listing fits
    // the screen.
    EXPECT_EQ(viewText(view).rfind("red\n", 0), 0u);
    platform::ui::testing::saveScreenshot(view, "demonstration");
}

TEST_F(GhosttyTerminalViewUiTest, InteractiveShell) {
    GhosttyTerminalSession session;
    GhosttyTerminalView view(&session, 11);
    show(view, 800, 400);
    session.start("/bin/bash", {"/bin/bash", "--norc", "--noprofile", "-i"}, std::map<std::string, std::string>{{"PS1", "$ "}});
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("$ ") != std::string::npos; }));
    TerminalTextView& text = *view.container()->textView();
    for (const QChar character : QString("echo $((6*7))")) {
        // Qt numbers letter keys from Key_A, so 'e' becomes Key_A + 4; for the other characters
        // here the key code equals the ASCII code.
        const int key = character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : character.unicode();
        press(text, key, {}, QString(character));
    }
    press(text, Qt::Key_Return, {}, "\r");
    // The typed line contains 6*7 but not 42, so a line starting with 42 is the shell's answer and
    // not an echo of the input.
    ASSERT_TRUE(waitUntil([&] { return viewText(view).find("\n42") != std::string::npos; })) << viewText(view);
    EXPECT_EQ(session.plainTextTranscript().find("job control"), std::string::npos) << "the shell leads its jobs";
    platform::ui::testing::saveScreenshot(view, "interactive");

    for (const QChar character : QString("sleep 30")) {
        const int key = character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : character.unicode();
        press(text, key, {}, QString(character));
    }
    press(text, Qt::Key_Return, {}, "\r");
    // Ctrl-C must hit the running sleep; sent earlier, it could reach the shell before the command
    // has started.
    ASSERT_TRUE(waitUntil([] { return runsInTheForeground({"sleep", "30"}); }));
    press(text, Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_TRUE(waitUntil([&] {
        const std::string& transcript = session.plainTextTranscript();
        const std::size_t sleep = transcript.find("sleep 30");
        // Searching from the echoed command onwards skips the earlier prompts. The 25-second limit
        // is shorter than the sleep, so a prompt in time means that the interrupt worked.
        return sleep != std::string::npos && transcript.find("$ ", sleep) != std::string::npos;
    }, std::chrono::seconds(25))) << "the prompt is back well before the sleep ends";
    session.close();
}

}  // namespace

}  // namespace mirelunefeature
