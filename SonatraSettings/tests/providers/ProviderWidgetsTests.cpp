/*
 * Drives provider widgets with synthetic mouse and key events and checks what reaches the
 * bindings, the callbacks and the visible state. Each test ensures the widget application first,
 * because Qt cannot construct a QWidget without one. The values and counters are locals that the
 * bindings and lambdas refer to, so they are declared before the widgets and outlive them. Tests
 * about focus put the widget in a FocusWindow and park the focus on its second entry, so that
 * entering and leaving are real focus changes.
 */
#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>
#include <sonatrasettings/providers/CredentialInputField.h>
#include <sonatrasettings/providers/TranscriptionModelSettingsSheet.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/providers/VerificationStatusViews.h>

#include "ProviderCatalogueFixture.h"

#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;

// A window holding the widget under test and a second entry to move the focus to.
struct FocusWindow {
    // The window is held by value and the layout reparents both children to it, so the widget
    // passed in must come from new and is deleted with the window.
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit;
    explicit FocusWindow(QWidget* widget) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(widget);
        column->addWidget(elsewhere);
        window.show();
        QApplication::setActiveWindow(&window);
        // Qt gives a widget the focus only in the active window, so without this wait setFocus
        // might not bring focus events yet. The check is EXPECT because the fatal ASSERT form
        // returns from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, platform::testing::hangGuardMilliseconds));
    }
};

// Counts saves over scripted visits. Leaving straight after a clear adds no save, but text typed
// after the clear makes the leave count again: focus, clear, leave gives 0, while focus, clear,
// type, leave gives 1.
TEST(CredentialInputFieldUiTest, SavesWhenTheUserLeavesExceptRightAfterAClear) {
    platform::ui::testing::ensureWidgetApplication();
    enum Step { focus, leave, type, clear };
    struct Case {
        const char* label;
        std::vector<Step> steps;
        int persists;
    };
    const Case cases[] = {
        {"clear without focus, then focus, type and leave", {clear, focus, type, leave}, 1},
        {"clear with focus, type and leave", {focus, clear, type, leave}, 1},
        {"clear with focus and leave", {focus, clear, leave}, 0},
        {"type and leave", {focus, type, leave}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string value = "sk-old";
        int persists = 0, clears = 0;
        auto* field = new CredentialInputField({"API key", "Paste", true, platform::ui::Binding<std::string>::over(value),
                                                [&] { ++persists; }, [&] {
                                                    ++clears;
                                                    value.clear();
                                                }});
        FocusWindow window(field);
        window.elsewhere->setFocus();
        QApplication::processEvents();
        persists = 0;  // the window gave the entry the focus first
        for (const Step step : c.steps) {
            switch (step) {
            case focus: field->entry().setFocus(); break;
            case leave: window.elsewhere->setFocus(); break;
            case type: QTest::keyClicks(&field->entry(), "new"); break;
            case clear: QTest::mouseClick(&field->clearButton(), Qt::LeftButton); break;
            }
            QApplication::processEvents();
        }
        EXPECT_EQ(persists, c.persists);
        // The comparison yields 0 or 1: only the row without a clear equals {focus, type, leave},
        // so it expects 1 - 1 = 0 clears and the other rows expect 1 - 0 = 1.
        EXPECT_EQ(clears, 1 - (c.steps == std::vector<Step>{focus, type, leave}));
        EXPECT_EQ(field->entry().echoMode(), QLineEdit::Password);
    }
}

// A secret entry shows its stored key as dots, so the first edit after it takes the focus types
// over the key, as a password field does, wherever the click put the cursor; later edits of the
// same visit type into what is there. A plain entry is typed into.
TEST(CredentialInputFieldUiTest, ASecretEntryIsTypedOverAtItsFirstEditOfEachVisit) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        const char* label;
        bool secure;
        std::function<void(QLineEdit&)> edit;
        std::string valueAfter;
    };
    const auto typed = [](const char* text) { return [text](QLineEdit& entry) { QTest::keyClicks(&entry, text); }; };
    const Case cases[] = {
        {"typed", true, typed("sk-new"), "sk-new"},
        {"typed in two strokes of one visit", true, [](QLineEdit& entry) {
             // Only the first stroke replaces the key: "sk-" takes the place of "sk-old" and "new"
             // is added behind it. If each burst replaced the text, the result would be "new"
             // alone.
             QTest::keyClicks(&entry, "sk-");
             QTest::keyClicks(&entry, "new");
         }, "sk-new"},
        {"Backspace", true, [](QLineEdit& entry) { QTest::keyClick(&entry, Qt::Key_Backspace); }, ""},
        {"pasted", true, [](QLineEdit& entry) {
             QApplication::clipboard()->setText("sk-pasted");
             QTest::keySequence(&entry, QKeySequence::Paste);
         }, "sk-pasted"},
        {"typed into a plain entry", false, typed("-2"), "sk-o-2ld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string value = "sk-old";
        auto* field = new CredentialInputField({"API key", "Paste", c.secure, platform::ui::Binding<std::string>::over(value), [] {}, [] {}});
        FocusWindow window(field);
        window.elsewhere->setFocus();
        QApplication::processEvents();
        QLineEdit& entry = field->entry();
        QTest::mouseClick(&entry, Qt::LeftButton);
        // Position 4 lies between o and l. The plain entry inserts there, so "sk-old" with "-2"
        // typed becomes "sk-o-2ld"; a secret entry replaces the whole text, even though the cursor
        // was moved after the click.
        entry.setCursorPosition(4);  // inside the stored key
        ASSERT_TRUE(entry.hasFocus());
        c.edit(entry);
        QApplication::processEvents();
        EXPECT_EQ(value, c.valueAfter);
        EXPECT_EQ(entry.text().toStdString(), c.valueAfter);
    }
}

TEST(CredentialInputFieldUiTest, ClearButtonShowsWithTextAndReturnSaves) {
    platform::ui::testing::ensureWidgetApplication();
    std::string value;
    int persists = 0;
    auto* field = new CredentialInputField({"App ID", "Your app", false, platform::ui::Binding<std::string>::over(value), [&] { ++persists; },
                                            [&] { value.clear(); }});
    FocusWindow window(field);
    window.elsewhere->setFocus();
    QApplication::processEvents();
    persists = 0;
    EXPECT_FALSE(field->clearButton().isVisibleTo(&window.window));
    field->entry().setFocus();
    QTest::keyClicks(&field->entry(), " ");
    EXPECT_EQ(value, " ");
    EXPECT_TRUE(field->clearButton().isVisibleTo(&window.window));
    // A button that takes no focus leaves it in the entry when clicked, so a click on clear is not
    // itself a leave.
    EXPECT_EQ(field->clearButton().focusPolicy(), Qt::NoFocus);
    QTest::keyClick(&field->entry(), Qt::Key_Return);
    window.elsewhere->setFocus();
    QApplication::processEvents();
    // One save comes from Return and one from the leave after it; Return does not use up the save
    // of the visit.
    EXPECT_EQ(persists, 2);
}

TEST(VerificationStatusViewsUiTest, DetailsButtonOnlyOpensAndTextBoxesKeepTheSelection) {
    platform::ui::testing::ensureWidgetApplication();
    bool presented = false;
    QWidget window;
    auto* banner = new VerificationErrorBanner(keelbase::StructuredErrorPresentation("401: invalid key {\"error\":\"bad\"}"),
                                               platform::ui::Binding<bool>::over(presented), &window);
    window.show();
    QApplication::processEvents();
    QTest::mouseClick(&banner->detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(presented);
    // The second click finds the flag already true and must leave it so; a toggle would put it
    // back to false.
    QTest::mouseClick(&banner->detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(presented);

    VerificationErrorTextView text("first message", QFont(), true);
    text.selectAll();
    // Applying the same text must keep the user's selection, so equal text cannot simply be set
    // again: replacing a document's text drops the selection.
    text.apply("first message", QFont(), true);
    EXPECT_TRUE(text.textCursor().hasSelection());
    EXPECT_TRUE(text.isReadOnly());
    text.apply("second message", QFont(), false);
    EXPECT_EQ(text.toPlainText(), "second message");
    EXPECT_FALSE(text.textCursor().hasSelection());
    EXPECT_FALSE(text.drawsBackground());
    EXPECT_EQ(text.palette().color(QPalette::Base).alpha(), 0);

    VerificationErrorDetailsPopover withoutJSON(keelbase::StructuredErrorPresentation("plain failure"));
    // findChild returns null when no child has that name, so the raw block must exist only for an
    // error whose message carries a JSON part, as {"a":1} does below.
    EXPECT_FALSE(withoutJSON.findChild<QWidget*>("rawJSON"));
    VerificationErrorDetailsPopover withJSON(keelbase::StructuredErrorPresentation("failed {\"a\":1}"));
    EXPECT_TRUE(withJSON.findChild<QWidget*>("rawJSON"));
}

TEST(CloudProviderSecondarySettingsUiTest, TheEntryRefusesAnUnsafeAddress) {
    platform::ui::testing::ensureWidgetApplication();
    std::string endpoint = "https://earlier.example.com";
    CloudAdvancedSettingsPopover popover({true, platform::ui::Binding<std::string>::over(endpoint), "p", "h"});
    // isVisible is false for a child of a hidden parent, so the popover must be shown for the
    // checks of the refusal line to mean anything.
    popover.show();
    ASSERT_TRUE(popover.entry());
    EXPECT_FALSE(popover.refusalLine()->isVisible());
    popover.entry()->clear();
    QTest::keyClicks(popover.entry(), "http://api.example.com");
    EXPECT_EQ(endpoint, "https://earlier.example.com");
    EXPECT_TRUE(popover.refusalLine()->isVisible());
    // With the old text selected the first key replaces it; otherwise the new address would be
    // added to the end of the http one.
    popover.entry()->selectAll();
    QTest::keyClicks(popover.entry(), "https://speech.example.com");
    EXPECT_EQ(endpoint, "https://speech.example.com");
    EXPECT_FALSE(popover.refusalLine()->isVisible());
}

TEST(TranscriptionModelSettingsSheetUiTest, DeleteAsksFirstAndReturnIsDone) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScopedHome home;
    auto state = keelbase::LocalTranscriptionModelState::missing("m", (home.path() / "models" / "x.bin").string());
    state.isDownloaded = true;
    int deletes = 0, dismissals = 0;
    TranscriptionModelSettingsSheet sheet({Fixture::whisperCppModel(), state, [&] { ++deletes; }, [&] { ++dismissals; }}, nullptr);
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(sheet.findChild<QLabel*>("downloadPath")->text(), "~/models/x.bin");
    ASSERT_TRUE(sheet.deleteButton());

    // Declining comes first: the count must stay at 0, and the second round must be able to ask
    // again before it reaches 1.
    for (const bool confirm : {false, true}) {
        QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
        ASSERT_TRUE(sheet.deleteConfirmation());
        EXPECT_TRUE(sheet.model().showingDeleteConfirmation);
        for (auto* button : sheet.deleteConfirmation()->buttons())
            if ((sheet.deleteConfirmation()->buttonRole(button) == QMessageBox::DestructiveRole) == confirm) {
                button->click();
                break;
            }
        QApplication::processEvents();
        EXPECT_FALSE(sheet.model().showingDeleteConfirmation);
        EXPECT_EQ(deletes, confirm ? 1 : 0);
    }
    EXPECT_EQ(dismissals, 0);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(dismissals, 1);
}

TEST(TranscriptionProviderRowUiTest, TheTextBlockNavigatesAndTheLinkOnlyOpensThePage) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace installed(workspace);
    bool settings = false;
    int navigations = 0;
    TranscriptionProviderRowModel model;
    model.provider = Fixture::whisperCppModel();
    model.onNavigate = [&] { ++navigations; };
    model.isSettingsPresented = platform::ui::Binding<bool>::over(settings);
    TranscriptionProviderRow row(model, nullptr, [] { return new QLabel("settings"); });
    row.resize(640, 80);
    row.show();
    QApplication::processEvents();
    QTest::mouseClick(row.findChild<QWidget*>("description"), Qt::LeftButton);
    EXPECT_EQ(navigations, 1);
    auto* link = row.findChild<OfficialModelLinkButton*>();
    ASSERT_TRUE(link);
    QTest::mouseClick(&link->button(), Qt::LeftButton);
    // The count stays at 1, so the click on the link must not travel on to the row that contains
    // it.
    EXPECT_EQ(navigations, 1);
    EXPECT_EQ(workspace.openedURLs, (std::vector<std::string>{"https://models.example.com/small"}));
    EXPECT_TRUE(row.findChild<QWidget*>("downloadButton"));
}

}  // namespace
}  // namespace sonatrasettings
