/*
 * Drives the automation settings page the way a user would, with clicks, keys and combo box
 * signals, and checks what reaches the model and what the page then shows. A test first plants
 * privacy or tool status, then calls widget(), which builds the page and starts counting
 * assignments. After each action settle() lets queued work run before the page is read again. The
 * assignment count is cumulative within a test, so the numbers expected later in a test include
 * its earlier writes.
 */
#include "AutomationPageWidgetFixture.h"
#include "history/SegmentedPicker.h"

#include <sonatrasettings/AutoSizingPromptTextEditor.h>

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/ui/SettingsLayout.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings::testing {
namespace {

using keyvarn::ShortcutKey;

// GoogleTest makes a new instance for each test, so the page, the call log and the assignment
// count start afresh every time.
class AutomationPageUiTest : public AutomationPageWidgetFixture, public ::testing::Test {
protected:
    // The block must already carry an opacity effect: the cast is unchecked and a null effect
    // would be dereferenced.
    double opacityOf(QWidget* block) { return static_cast<QGraphicsOpacityEffect*>(block->graphicsEffect())->opacity(); }
};

TEST_F(AutomationPageUiTest, FullPrivacyLocksTheFourBlocksUntilTurnedOff) {
    // Privacy is set before widget() is first called, so the page is built already locked rather
    // than switched while on screen.
    setFullPrivacy(true, false);
    auto& page = widget();
    EXPECT_TRUE(page.banner()->isVisible());
    for (QWidget* block : {static_cast<QWidget*>(page.group(Method::computerUse)), static_cast<QWidget*>(page.group(Method::browserUse)),
                           static_cast<QWidget*>(page.group(Method::scriptAutomation)), static_cast<QWidget*>(page.scriptOptionsGroup())}) {
        EXPECT_FALSE(block->isEnabled());
        EXPECT_DOUBLE_EQ(opacityOf(block), 0.55);
    }
    EXPECT_EQ(page.banner()->graphicsEffect(), nullptr) << "the banner is never dimmed";
    // Both clicks aim at controls of locked blocks and must be swallowed. The switch would
    // otherwise add an assignment, and the recheck button a third call beside the two automatic
    // ones.
    QTest::mouseClick(page.enabledSwitch(Method::scriptAutomation), Qt::LeftButton);
    QTest::mouseClick(page.recheckButton(Method::computerUse), Qt::LeftButton);
    settle();
    EXPECT_EQ(assignments(), 0);
    EXPECT_EQ(model().callsNamed("recheckAutomationDependencyStatus").size(), 2u) << "only the automatic checks";

    setFullPrivacy(false, true);
    EXPECT_FALSE(page.banner()->isVisible());
    EXPECT_TRUE(page.group(Method::computerUse)->isEnabled());
    EXPECT_DOUBLE_EQ(opacityOf(page.scriptOptionsGroup()), 1.0);
    QTest::mouseClick(page.enabledSwitch(Method::scriptAutomation), Qt::LeftButton);
    // One assignment in all: unlocking the page adds none, so the count belongs to the click
    // alone.
    EXPECT_EQ(assignments(), 1);
    EXPECT_TRUE(stored(Method::scriptAutomation).isEnabled);
}

// Dividers stand between rows and not around them, so 3 rows have 2 dividers and 5 rows have 4.
TEST_F(AutomationPageUiTest, ReadyToolsShowTheirRowsHeadedByTheSwitch) {
    everyToolReady();
    auto& page = widget();
    EXPECT_EQ(page.rows(Method::computerUse).size(), 3u);
    EXPECT_EQ(page.dividers(Method::computerUse), 2);
    EXPECT_EQ(page.rows(Method::browserUse).size(), 5u);
    EXPECT_EQ(page.dividers(Method::browserUse), 4);
    EXPECT_EQ(page.rows(Method::scriptAutomation).size(), 5u);
    EXPECT_EQ(page.dependencyPanel(Method::computerUse), nullptr);
    EXPECT_EQ(assignments(), 0) << "showing the rows enables nothing";
}

TEST_F(AutomationPageUiTest, PanelButtonsCallTheModelAndACheckResultSwapsInTheRows) {
    // The status has to be stored before the page is built, so that the install panel is there
    // from the first drawing.
    plantStoredStatus(Method::browserUse, Readiness::notInstalled);
    auto& page = widget();
    ASSERT_NE(page.actionButton(Method::browserUse), nullptr);
    EXPECT_EQ(page.actionButton(Method::browserUse)->text(), "Install");
    EXPECT_EQ(page.commandsBox(Method::browserUse)->text(), "npm i -g open-browser-use\nopen-browser-use setup");
    EXPECT_TRUE(page.commandsBox(Method::browserUse)->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QTest::mouseClick(page.actionButton(Method::browserUse), Qt::LeftButton);
    QTest::mouseClick(page.recheckButton(Method::browserUse), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().callsNamed("openAutomationInstaller").size(), 1u);
    // Automatic checks are logged under the same name, so the last entry is the one made by the
    // button.
    EXPECT_EQ(model().callsNamed("recheckAutomationDependencyStatus").back().arguments, (std::vector<std::string>{"browserUse", "true"}));

    // This result is for another tool than the one clicked above. Its panel gives way to the rows,
    // so widgets are looked up again after settle() and not kept from before.
    model().finishAutomationCheck(Method::computerUse, statusOf(Readiness::ready));
    settle();
    EXPECT_EQ(page.dependencyPanel(Method::computerUse), nullptr);
    EXPECT_NE(page.shortcutField(Method::computerUse), nullptr);
    EXPECT_EQ(assignments(), 0);
}

TEST_F(AutomationPageUiTest, RecorderFollowsKeysAcrossTwoMethods) {
    everyToolReady();
    auto& page = widget();
    const ShortcutKey controlShiftK(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift, {});
    // Keys go straight to the capture view, so recording has to wait until that view exists and
    // holds the keyboard focus.
    const auto record = [&](Method method) {
        page.shortcutField(method)->field().onFocus();
        settle();
        ASSERT_TRUE(eventually([&] { return page.captureView() && QApplication::focusWidget() == page.captureView(); }));
    };
    const auto press = [&] {
        QTest::keyClick(page.captureView(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        settle();
    };

    record(Method::computerUse);
    press();
    // A captured chord is pending: the field shows it, but nothing is stored until it is
    // confirmed.
    EXPECT_EQ(page.page().pendingShortcutMethod(), Method::computerUse);
    EXPECT_EQ(page.shortcutField(Method::computerUse)->field().hotkey, controlShiftK);
    record(Method::browserUse);
    EXPECT_EQ(page.page().pendingCapturedShortcut(), std::nullopt) << "focus in the second drops the first's chord";
    EXPECT_EQ(page.page().recordingMethod(), Method::browserUse);
    press();
    // Escape goes to the window and not to the capture view, because by now the chord is captured
    // and waiting for confirmation.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(page.page().pendingShortcutMethod(), std::nullopt) << "Escape while pending cancels";
    EXPECT_EQ(assignments(), 0);

    record(Method::scriptAutomation);
    press();
    // The reset comes while a chord is pending and must leave that chord in place, so the confirm
    // button is still there to store it.
    page.shortcutField(Method::scriptAutomation)->field().onReset();
    settle();
    ASSERT_NE(page.shortcutField(Method::scriptAutomation)->confirmButton(), nullptr);
    QTest::mouseClick(page.shortcutField(Method::scriptAutomation)->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(Method::scriptAutomation).shortcut, controlShiftK) << "the chord left pending by the reset is confirmed";
    // The count was 0 before this part, so the reset and the confirmation together make the two
    // writes.
    EXPECT_EQ(assignments(), 2);
    EXPECT_TRUE(eventually([&] { return page.captureView() == nullptr; }));

    record(Method::computerUse);
    // Clearing the binding from outside must end the recording just as the page's own controls do,
    // and take the capture view away.
    page.page().isRecordingBinding().set(false);
    settle();
    EXPECT_EQ(page.page().recordingMethod(), std::nullopt);
    EXPECT_TRUE(eventually([&] { return page.captureView() == nullptr; }));
}

TEST_F(AutomationPageUiTest, PromptEditorWritesEveryKeystrokeAndRestoresABlankPrompt) {
    auto& page = widget();
    auto* editor = page.promptEditor(Method::scriptAutomation);
    ASSERT_NE(editor, nullptr);
    // Selecting everything first makes the deletion a single edit, hence one assignment. The blank
    // text is not stored; the built-in prompt takes its place.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    settle();
    const auto& builtIn = keelbase::AIAutomationConfiguration::defaultScriptAutomationPrompt();
    EXPECT_EQ(assignments(), 1);
    EXPECT_EQ(stored(Method::scriptAutomation).promptText, builtIn);
    EXPECT_EQ(editor->toPlainText().toStdString(), builtIn) << "the editor shows the prompt brought back";
    // The cursor is moved to the end so that the typed letters follow the restored prompt. Two
    // keys make two writes, 1 + 2 = 3, seen without settle() because each write happens during its
    // keystroke.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "ab");
    EXPECT_EQ(assignments(), 3);
    EXPECT_EQ(stored(Method::scriptAutomation).promptText, builtIn + "ab");
    QTest::mouseClick(page.restoreDefaultButton(Method::scriptAutomation), Qt::LeftButton);
    EXPECT_EQ(stored(Method::scriptAutomation).promptText, builtIn);
    EXPECT_FALSE(stored(Method::scriptAutomation).isEnabled);
}

TEST_F(AutomationPageUiTest, ScriptPickersWriteOnlyOnActivation) {
    using keelbase::ScriptAutomationTerminalApplication;
    auto& page = widget();
    // The terminal picker does not exist until the presentation choice below asks for it.
    EXPECT_EQ(page.terminalPicker(), nullptr);
    page.presentationPicker()->button(1)->click();
    settle();
    ASSERT_NE(page.terminalPicker(), nullptr);
    EXPECT_EQ(assignments(), 1);
    // The enabled flag of a single entry is reachable through QStandardItemModel, the model a
    // QComboBox has by default; the cast relies on the picker keeping it.
    auto* items = static_cast<QStandardItemModel*>(page.terminalPicker()->model());
    const int iTerm = page.terminalPicker()->findData(static_cast<int>(ScriptAutomationTerminalApplication::iTerm));
    EXPECT_FALSE(items->item(iTerm)->isEnabled());
    EXPECT_EQ(page.terminalPicker()->itemText(iTerm), "iTerm (Not Installed)");
    // A user cannot choose a disabled entry, so the signal is emitted by hand to reach the
    // handler, which must refuse the value itself.
    Q_EMIT page.terminalPicker()->activated(iTerm);
    EXPECT_EQ(assignments(), 1) << "an uninstalled terminal is not stored";

    // Emitting activated leaves the current index alone, so the handlers must work from the index
    // they are given: 2 is the configured folder and 1 the user-defined environment.
    Q_EMIT page.workingDirectoryPicker()->activated(2);
    Q_EMIT page.environmentPicker()->activated(1);
    settle();
    EXPECT_EQ(assignments(), 3);
    EXPECT_EQ(page.page().scriptOptions().workingDirectoryPolicy, keelbase::ScriptAutomationWorkingDirectoryPolicy::configuredFolder);
    EXPECT_EQ(page.page().scriptOptions().environmentPolicy, keelbase::ScriptAutomationEnvironmentPolicy::userDefined);
    // A change notice makes the page draw again. Setting a combo box from code does not emit
    // activated, which is why pickers tied to that signal stay silent here.
    model().changes().notify();
    settle();
    EXPECT_EQ(assignments(), 3) << "drawing writes nothing";
}

}  // namespace
}  // namespace sonatrasettings::testing
