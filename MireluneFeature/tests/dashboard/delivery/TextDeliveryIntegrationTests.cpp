#include "PeersInFront.h"
#include "dashboard/delivery/TextInputInjectionInternal.h"

#include <platform/testing/PrivateXServerTest.h>
#include <platform/Accessibility.h>
#include <platform/ProcessTable.h>
#include <platform/Scheduler.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateAccessibilityBus.h>
#include <platform/testing/Testing.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QWidget>

#include <fstream>
#include <functional>
#include <iterator>

namespace mirelunefeature {
using namespace mirelunefeature::TextInputInjection;
using platform::ui::testing::X11TestDisplay;

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The real desktop of a private X server with openbox and a private accessibility bus.
class TextDeliveryOnXServer : public ::testing::Test {
protected:
    TextDeliveryOnXServer() { platform::testing::privateAccessibilityBus(); }

    ~TextDeliveryOnXServer() override {
        desktop.reset();
        for (auto& peer : peers) platform::testing::stopProcess(*peer);
    }

    void SetUp() override {
        display = std::make_unique<X11TestDisplay>();
        workspace = std::make_unique<platform::ui::QtWorkspace>();
        accessibility = platform::makeDesktopAccessibility();
        input = platform::makeX11SyntheticInput();
        pasteboard = std::make_unique<platform::ui::ClipboardPasteboard>();
        primarySelection = std::make_unique<platform::ui::ClipboardPasteboard>(platform::ui::ClipboardPasteboard::Selection::primary);
        desktop = std::make_unique<Desktop>(*accessibility, *pasteboard, *workspace, *input, platform::Scheduler::shared());
        desktop->primarySelection = primarySelection.get();
    }

    // Starts a peer in the test's folder and waits until its window is in front.
    QProcess& startInFront(const QString& program, const QStringList& arguments) {
        peers.push_back(mirelunefeature::testing::startInFront(*workspace, folder.path(), program, arguments));
        return *peers.back();
    }

    QProcess& startField(const std::string& text, int selectionStart, int selectionLength, bool exportsAccessibility) {
        peers.push_back(mirelunefeature::testing::startReceivingFieldInFront(*workspace, folder.path(), fieldFile(), text, selectionStart,
                                                                            selectionLength, exportsAccessibility));
        return *peers.back();
    }

    std::filesystem::path fieldFile() const { return folder / "field.txt"; }

    // Runs a command while serving the event loop, as the clipboard's owner must.
    static std::string commandOutput(const std::string& command) {
        QProcess process;
        process.start("sh", {"-c", QString::fromStdString(command)});
        X11TestDisplay::settles([&] { return process.state() == QProcess::NotRunning; }, platform::testing::hangGuard);
        return process.readAllStandardOutput().toStdString();
    }

    // xclip stays behind as the clipboard's owner, so its output must not hold the pipe open.
    static void copyWithXclip(const std::string& arguments, const std::string& input = {}) {
        const std::string feed = input.empty() ? "" : "printf '%s' '" + input + "' | ";
        platform::testing::runCommand(feed + "xclip -selection clipboard " + arguments + " >/dev/null");
    }

    // Waits until AT-SPI shows the application in front with a focused element.
    std::optional<TextTarget> focusedTargetOnceExported() {
        std::optional<TextTarget> target;
        X11TestDisplay::settles([&] { return (target = focusedTextTarget(*desktop)).has_value(); }, std::chrono::seconds(30));
        return target;
    }

    platform::testing::TemporaryDirectory folder;
    std::unique_ptr<X11TestDisplay> display;
    std::unique_ptr<platform::ui::QtWorkspace> workspace;
    std::shared_ptr<platform::Accessibility> accessibility;
    std::shared_ptr<platform::SyntheticInput> input;
    std::unique_ptr<platform::ui::ClipboardPasteboard> pasteboard;
    std::unique_ptr<platform::ui::ClipboardPasteboard> primarySelection;
    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<QProcess>> peers;
};

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, ReadsAndReplacesTheSelectionOfAQtField) {
    startField("hello world", 6, 5, true);
    ASSERT_TRUE(focusedTargetOnceExported());
    const auto selection = platform::testing::run(selectedTextTargetWithContext(*desktop));
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->selectedText, "world");
    EXPECT_EQ(selection->surroundingText, "hello world");
    EXPECT_TRUE(replaceSelectedText(*desktop, selection->target, "Grüße"));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(fieldFile()) == "hello Grüße"; })) << fileText(fieldFile());
}

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, ReadsAndReplacesTheValueOfAGtkEntry) {
    QProcess& zenity = startInFront("zenity", {"--entry", "--entry-text", "hello world"});
    const auto target = focusedTargetOnceExported();
    ASSERT_TRUE(target);
    EXPECT_EQ(fieldValue(*desktop, *target), "hello world");
    EXPECT_TRUE(replaceFocusedFieldValue(*desktop, "Grüße"));
    EXPECT_TRUE(postKeyboardShortcut(*desktop, 36, 0));  // Return
    X11TestDisplay::settles([&] { return zenity.state() == QProcess::NotRunning; });
    EXPECT_EQ(zenity.readAllStandardOutput().toStdString(), "Grüße\n");
}

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, PastesAndPutsThePictureBack) {
    const std::string png = platform::testing::fixture("orange-2x2.png");
    copyWithXclip("-t image/png -i " + platform::testing::fixturePath("orange-2x2.png").string());
    startField("", 0, 0, false);
    ASSERT_TRUE(X11TestDisplay::settles([&] { return pasteboard->changeCount() > 0 || !pasteboard->items().empty(); }));
    EXPECT_TRUE(pasteText(*desktop, "Grüße ✓", frontmostTargetApplication(*desktop)));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(fieldFile()) == "Grüße ✓"; })) << fileText(fieldFile());
    // The field has read the text, so the picture comes back 0.8 s after the paste.
    EXPECT_TRUE(X11TestDisplay::settles([&] { return commandOutput("xclip -selection clipboard -o -t TARGETS").find("image/png") != std::string::npos; }));
    EXPECT_EQ(commandOutput("xclip -selection clipboard -o -t image/png"), png);
}

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, CapturesByCopyShortcutWithoutAccessibility) {
    copyWithXclip("-t image/png -i " + platform::testing::fixturePath("orange-2x2.png").string());
    startField("hello world", 6, 5, false);
    const auto selection = platform::testing::run(selectedTextTargetWithContext(*desktop));
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->selectedText, "world");
    EXPECT_EQ(selection->surroundingText, std::nullopt);
    EXPECT_EQ(commandOutput("xclip -selection clipboard -o -t image/png"), platform::testing::fixture("orange-2x2.png"));
}

// xterm as it comes pastes only the primary selection, with Shift-Insert; Control-V would reach
// the program inside as a control character. The user's selection comes back after the paste.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, PastesIntoATerminalAndNeverInterruptsIt) {
    platform::testing::runCommand("printf '%s' 'their selection' | xclip -selection primary -i >/dev/null");
    QProcess& xterm = startInFront("xterm", {"-e", "sh", "-c", "stty -icanon; cat > out"});
    EXPECT_TRUE(pasteText(*desktop, "dictated words", frontmostTargetApplication(*desktop)));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(folder / "out") == "dictated words"; })) << fileText(folder / "out");
    EXPECT_EQ(platform::testing::run(selectedTextTargetWithContext(*desktop)), std::nullopt);
    EXPECT_TRUE(X11TestDisplay::settles([&] { return commandOutput("xclip -selection primary -o") == "their selection"; }))
        << commandOutput("xclip -selection primary -o");
    EXPECT_EQ(fileText(folder / "out"), "dictated words");
    EXPECT_EQ(xterm.state(), QProcess::Running);
    EXPECT_FALSE(platform::ProcessTable::children(static_cast<std::int32_t>(xterm.processId())).empty()) << "cat ended";
}

// A VTE terminal pastes the clipboard with Control-Shift-V; a GTK entry takes Control-V.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, PastesIntoAVteTerminalAndAGtkEntry) {
    startInFront("lxterminal", {"--no-remote", "-e", "sh -c 'stty -icanon; cat > out'"});
    EXPECT_TRUE(pasteText(*desktop, "dictated w\xC3\xB6rds", frontmostTargetApplication(*desktop)));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(folder / "out") == "dictated w\xC3\xB6rds"; })) << fileText(folder / "out");

    QProcess& zenity = startInFront("zenity", {"--entry"});
    EXPECT_TRUE(pasteText(*desktop, "dictated w\xC3\xB6rds", frontmostTargetApplication(*desktop)));
    X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(postKeyboardShortcut(*desktop, 36, 0));  // Return
    X11TestDisplay::settles([&] { return zenity.state() == QProcess::NotRunning; });
    EXPECT_EQ(zenity.readAllStandardOutput().toStdString(), "dictated w\xC3\xB6rds\n");
}

// GNOME Terminal pastes only while it knows the clipboard holds text, which it learns by asking
// the new owner for its formats: a paste chord sent before that answer does nothing. Each paste
// takes the clipboard anew, the user's contents (none here) coming back between them.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, PastesIntoGnomeTerminal) {
    const QString peer = QString::fromStdString((platform::testing::sourceRoot() / "Platform/testing/peers/gnome-terminal.sh").string());
    startInFront(peer, {"sh", "-c", "stty -icanon; cat > out"});
    ASSERT_TRUE(X11TestDisplay::settles([&] { return std::filesystem::exists(folder / "out"); }));
    std::string expected;
    for (const std::string text : {"dictated \xC3\xBC \xC3\xA9 \xE4\xB8\xAD", " and more"}) {
        EXPECT_TRUE(pasteText(*desktop, text, frontmostTargetApplication(*desktop))) << text;
        expected += text;
        EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(folder / "out") == expected; })) << fileText(folder / "out");
        finishPendingRestore(*desktop);
    }
}

// A Qt field never asks for the clipboard's formats, so its later pastes go without waiting for
// an ask; GNOME Terminal, pasted into between them, still waits for its own and gets its text.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, EachApplicationIsPastedIntoAsItsOwnPastesShowed) {
    QProcess& field = startField("", 0, 0, false);
    const auto fieldTarget = frontmostTargetApplication(*desktop);
    EXPECT_TRUE(pasteText(*desktop, "first", fieldTarget));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(fieldFile()) == "first"; })) << fileText(fieldFile());
    finishPendingRestore(*desktop);

    const QString peer = QString::fromStdString((platform::testing::sourceRoot() / "Platform/testing/peers/gnome-terminal.sh").string());
    startInFront(peer, {"sh", "-c", "stty -icanon; cat > out"});
    ASSERT_TRUE(X11TestDisplay::settles([&] { return std::filesystem::exists(folder / "out"); }));
    EXPECT_TRUE(pasteText(*desktop, "into the terminal", frontmostTargetApplication(*desktop)));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(folder / "out") == "into the terminal"; })) << fileText(folder / "out");
    finishPendingRestore(*desktop);

    ASSERT_TRUE(workspace->activateApplication(field.processId()));
    ASSERT_TRUE(X11TestDisplay::settles([&] { return frontmostTargetApplication(*desktop) == fieldTarget; }));
    for (const std::string expected : {"first second", "first second third"}) {
        EXPECT_TRUE(pasteText(*desktop, expected.substr(expected.rfind(' ')), fieldTarget));
        EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(fieldFile()) == expected; })) << fileText(fieldFile());
    }
}

// Prepared while its request runs, each application's first paste knows already whether to wait
// for its formats request: the Qt field never asks, GNOME Terminal does and still gets its text.
// The clipboard comes back as it was, empty or with what the user had copied, read once.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, APreparedPasteHasLearnedWhetherItsApplicationAsks) {
    const QString terminal = QString::fromStdString((platform::testing::sourceRoot() / "Platform/testing/peers/gnome-terminal.sh").string());
    const struct {
        const char* name;
        std::string copied;  // empty: the clipboard is empty
        std::function<void()> start;
        std::filesystem::path typedInto;
        bool asks;
    } cases[] = {
        {"the Qt field", "copied before", [&] { startField("", 0, 0, false); }, fieldFile(), false},
        {"GNOME Terminal over an empty clipboard", "",
         [&] {
             startInFront(terminal, {"sh", "-c", "stty -icanon; cat > out"});
             ASSERT_TRUE(X11TestDisplay::settles([&] { return std::filesystem::exists(folder / "out"); }));
         },
         folder / "out", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copied.empty()) {
            pasteboard->clearContents();
        } else {
            copyWithXclip("", c.copied);
        }
        c.start();
        const auto target = frontmostTargetApplication(*desktop);
        ASSERT_TRUE(target);
        prepareToPasteInto(*desktop, *target);
        ASSERT_TRUE(X11TestDisplay::settles([&] { return desktop->asksForClipboardFormats.contains(*target); }));
        EXPECT_EQ(desktop->asksForClipboardFormats.at(*target), c.asks);
        EXPECT_TRUE(pasteText(*desktop, "dictated", target));
        EXPECT_TRUE(X11TestDisplay::settles([&] { return fileText(c.typedInto) == "dictated"; })) << fileText(c.typedInto);
        finishPendingRestore(*desktop);
        EXPECT_EQ(commandOutput("xclip -selection clipboard -o 2>/dev/null"), c.copied);
    }
}

// A window that takes no paste: the text was not delivered, and the paste says so.
MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, APasteNobodyTakesIsNotReportedAsDelivered) {
    copyWithXclip("-i", "original");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return pasteboard->string() == "original"; }));
    startInFront("zenity", {"--info", "--text", "Nothing to paste into"});
    EXPECT_FALSE(pasteText(*desktop, "dictated", frontmostTargetApplication(*desktop)));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return commandOutput("xclip -selection clipboard -o") == "original"; }));
}

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, BringsBackARestartedTargetFoundByItsId) {
    QProcess& first = startInFront("xterm", {"-e", "sleep 600"});
    const auto target = frontmostTargetApplication(*desktop);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->applicationID);  // its desktop entry's id
    platform::testing::stopProcess(first);
    QProcess& second = startInFront("xterm", {"-e", "sleep 600"});
    QWidget ours;
    ours.setWindowTitle("Mirelune");
    ours.resize(200, 100);
    ours.show();
    ASSERT_TRUE(X11TestDisplay::shown(ours));
    ours.activateWindow();
    ASSERT_TRUE(X11TestDisplay::settles([&] {
        const auto frontmost = workspace->frontmostApplication();
        return frontmost && frontmost->processIdentifier == QCoreApplication::applicationPid();
    }));
    EXPECT_TRUE(restoreTargetApplicationIfNeeded(*desktop, target));
    EXPECT_TRUE(X11TestDisplay::settles([&] {
        return platform::testing::runCommand("xdotool getactivewindow getwindowpid").output == std::to_string(second.processId()) + "\n";
    }));
}

MIRELUNE_OWN_PROCESS_TEST_F(TextDeliveryIntegrationTest, TextDeliveryOnXServer, KeepsALaterCopyAndWaitsForALateReader) {
    copyWithXclip("-i", "original");
    ASSERT_TRUE(X11TestDisplay::settles([&] { return pasteboard->string() == "original"; }));

    // Someone copies 0.3 s after the paste, which nothing took: that copy is what stays.
    EXPECT_FALSE(pasteTextReplacingSelection(*desktop, "dictated", false));
    X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(300));
    copyWithXclip("-i", "copied later");
    X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(1700));
    EXPECT_EQ(commandOutput("xclip -selection clipboard -o"), "copied later");

    // No window here reads the text at once, so the paste is not taken; a reader after 1.5 s
    // still gets it, and what the clipboard held comes back after that.
    EXPECT_FALSE(pasteTextReplacingSelection(*desktop, "dictated", false));
    EXPECT_EQ(commandOutput("sleep 1.5; xclip -selection clipboard -o"), "dictated");
    EXPECT_TRUE(X11TestDisplay::settles([&] { return commandOutput("xclip -selection clipboard -o") == "copied later"; }));
}

}  // namespace

}  // namespace mirelunefeature
