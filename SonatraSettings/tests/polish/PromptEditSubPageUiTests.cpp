/*
 * Drives the prompt editor page with real mouse and key events, then checks both the widgets and
 * the editor state behind them. A test first calls the fixture's editor(), which builds the page
 * that typeName and saveIsProminentAndEnabled then act on. Save, cancel and delete come back as
 * callbacks that only record what they receive, so tests read saved_, cancels_ and deleted_ to see
 * what the page handed over. The helpers that send input finish with settle(), and tests that send
 * keys directly call it themselves before they check the outcome.
 */
#include "PolishPageFixture.h"

#include <sonatrasettings/polish/PromptEditSubPage.h>
#include <sonatrasettings/polish/PromptTestResultView.h>

#include "polish/LineRangeTextEdit.h"

#include <platform/ui/GlassButton.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::TranscriptionPrompt;
using Look = platform::ui::GlassButton::Look;

// Expectations below spell out these values, such as the title "Formal" and the body that gets "
// Keep it short." appended, so a change here has to be carried into them.
TranscriptionPrompt customPrompt() {
    TranscriptionPrompt prompt;
    prompt.id = "custom-formal";
    prompt.displayName = "Formal";
    prompt.body = "Make it formal.";
    prompt.mode = keelbase::TranscriptionPromptMode::rewrite;
    return prompt;
}

class PromptEditSubPageUiTest : public ::testing::Test, public testing::PolishPageFixture {
protected:
    // Each call builds another page and points editor_ at it, while the recorded callbacks carry
    // on from the earlier page. The callbacks are passed in the order save, cancel, delete, and
    // they capture the fixture.
    PromptEditSubPage& editor(TranscriptionPrompt prompt = customPrompt(), bool isNew = false,
                              std::vector<keelbase::AIModelReference> models = {}) {
        editor_ = new PromptEditSubPage(model(), std::move(prompt), isNew, std::move(models),
                                        {[this](const TranscriptionPrompt& saved) { saved_.push_back(saved); }, [this] { ++cancels_; },
                                         [this](const TranscriptionPrompt& deleted) { deleted_.push_back(deleted); }},
                                        sources());
        show(editor_, {640, 900});
        return *editor_;
    }
    // The assertion returns from this helper only: with a null button the failure is recorded and
    // the calling test carries on with nothing pressed.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Selecting and erasing first makes typeName("") work as a way to empty the field, since
    // keyClicks sends no key for an empty string.
    void typeName(const QString& text) {
        editor_->nameField()->selectAll();
        QTest::keyClick(editor_->nameField(), Qt::Key_Backspace);
        QTest::keyClicks(editor_->nameField(), text);
        settle();
    }
    // Finds the button by role, so the tests do not depend on its caption. It gives null when no
    // button has the role, which click() then reports as a failure.
    static QAbstractButton* alertButton(QMessageBox* alert, QMessageBox::ButtonRole role) {
        for (auto* button : alert->buttons())
            if (alert->buttonRole(button) == role) return button;
        return nullptr;
    }
    // Does two jobs: it checks that the prominent look and the enabled state agree, and returns
    // the enabled state for the caller to judge. The cast is unchecked, so saveButton() has to be
    // a GlassButton.
    bool saveIsProminentAndEnabled() {
        auto* save = static_cast<platform::ui::GlassButton*>(editor_->saveButton());
        EXPECT_EQ(save->look() == Look::prominentGlass, save->isEnabled());
        return save->isEnabled();
    }

    // The page built last, null until editor() has run.
    PromptEditSubPage* editor_ = nullptr;
    std::vector<TranscriptionPrompt> saved_;
    std::vector<TranscriptionPrompt> deleted_;
    int cancels_ = 0;
};

TEST_F(PromptEditSubPageUiTest, TypingAChangeAndTypingItBack) {
    auto& page = editor();
    EXPECT_EQ(page.titleLabel()->text(), "Formal");
    EXPECT_FALSE(saveIsProminentAndEnabled());
    typeName("Formal!");
    EXPECT_EQ(page.titleLabel()->text(), "Formal!") << "the title follows the name";
    EXPECT_TRUE(saveIsProminentAndEnabled());
    // Only the "!" goes, which leaves "Formal" again. Save must turn off because the text equals
    // the original, so merely remembering that a key was pressed would not pass.
    QTest::keyClick(page.nameField(), Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(saveIsProminentAndEnabled()) << "typed back, nothing to save";
    typeName("");
    EXPECT_EQ(page.titleLabel()->text(), "") << "an empty name gives an empty title";
    // The cursor has to be at the end, or the typed words would not land after "Make it formal.".
    page.bodyField()->setFocus();
    page.bodyField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(page.bodyField(), " Keep it short.");
    settle();
    EXPECT_EQ(page.editor().editedPrompt().body, "Make it formal. Keep it short.");
    // The name is still empty here, so this also shows that an empty name does not block saving.
    click(page.saveButton());
    ASSERT_EQ(saved_.size(), 1u);
    EXPECT_EQ(saved_[0].displayName, "");
    EXPECT_EQ(model().settingsAssignmentCount() - baseline_, 0) << "the editor never writes the settings";
}

TEST_F(PromptEditSubPageUiTest, ANewPromptStartsUnchangedWithoutADeleteRow) {
    // The prompt already carries the name "Formal", yet a new prompt is titled "New Prompt" until
    // something changes. Being new does not count as a change either, so Save stays off and Back
    // needs no question.
    auto prompt = customPrompt();
    auto& page = editor(prompt, true);
    EXPECT_EQ(page.titleLabel()->text(), "New Prompt");
    EXPECT_EQ(page.deleteButton(), nullptr);
    EXPECT_FALSE(saveIsProminentAndEnabled());
    click(page.backButton());
    EXPECT_EQ(cancels_, 1) << "Back without changes leaves at once";
    EXPECT_EQ(page.discardAlert(), nullptr);
}

TEST_F(PromptEditSubPageUiTest, BackDiscardAndCancel) {
    auto& page = editor();
    typeName("Casual");
    click(page.backButton());
    ASSERT_NE(page.discardAlert(), nullptr);
    EXPECT_EQ(page.discardAlert()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(page.editor().showDiscardConfirmation());
    click(alertButton(page.discardAlert(), QMessageBox::RejectRole));
    EXPECT_FALSE(page.editor().showDiscardConfirmation());
    EXPECT_EQ(cancels_, 0);
    EXPECT_EQ(page.editor().editedPrompt().displayName, "Casual") << "Cancel keeps the edits";

    // Cancel must leave the page ready to ask again, so the same edits have to raise the alert a
    // second time.
    click(page.backButton());
    ASSERT_NE(page.discardAlert(), nullptr);
    QTest::keyClick(page.discardAlert(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page.editor().showDiscardConfirmation()) << "Escape closes it as Cancel";
    EXPECT_EQ(cancels_, 0);

    // The name is still "Casual", so Back asks once more. Discarding ends in the cancel callback,
    // exactly once, and nothing is saved.
    click(page.backButton());
    click(alertButton(page.discardAlert(), QMessageBox::DestructiveRole));
    EXPECT_EQ(cancels_, 1);
    EXPECT_TRUE(saved_.empty());
}

TEST_F(PromptEditSubPageUiTest, DeleteHandsOverTheWorkingCopyAndCancelClearsTheTarget) {
    auto builtIn = customPrompt();
    builtIn.isBuiltIn = true;
    // This page serves only to show the missing button; the next editor() call replaces it in
    // editor_.
    EXPECT_EQ(editor(builtIn).deleteButton(), nullptr) << "built-in prompts cannot be deleted";

    auto& page = editor();
    typeName("Very formal");
    click(page.deleteButton());
    ASSERT_NE(page.deleteAlert(), nullptr);
    // The question names the prompt as edited, "Very formal", although that name was never saved.
    EXPECT_EQ(page.deleteAlert()->text(), "Are you sure you want to delete 'Very formal'?");
    click(alertButton(page.deleteAlert(), QMessageBox::RejectRole));
    EXPECT_EQ(page.editor().deletePromptTarget(), std::nullopt);
    EXPECT_TRUE(deleted_.empty());
    EXPECT_EQ(page.deleteAlert(), nullptr) << "it does not come back by itself";

    click(page.deleteButton());
    click(alertButton(page.deleteAlert(), QMessageBox::DestructiveRole));
    // The callback gets the working copy with its unsaved name, so whoever receives it cannot rely
    // on the name to find the stored prompt.
    ASSERT_EQ(deleted_.size(), 1u);
    EXPECT_EQ(deleted_[0].displayName, "Very formal");
    EXPECT_EQ(page.editor().deletePromptTarget(), std::nullopt);
}

TEST_F(PromptEditSubPageUiTest, TheTextFieldsGrowWithinTheirLineRangesAndScrollBeyond) {
    struct Case {
        int lines;
        int prompt;  // lines shown by the prompt field
        int input;   // and by the test input
    };
    // The prompt field keeps between 8 and 12 lines and the test input between 3 and 5. Ten lines
    // fit the first as they are but are cut to 5 in the second; twenty give 12 and 5, and an empty
    // text still gets 8 and 3.
    const Case cases[] = {{0, 8, 3}, {4, 8, 4}, {10, 10, 5}, {20, 12, 5}};
    auto& page = editor();
    auto* body = static_cast<polish::LineRangeTextEdit*>(page.bodyField());
    auto* input = static_cast<polish::LineRangeTextEdit*>(page.testInputField());
    const int lineHeight = body->fontMetrics().lineSpacing();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.lines);
        QStringList lines;
        for (int i = 0; i < row.lines; ++i) lines << QString("line %1").arg(i + 1);
        body->setPlainText(lines.join('\n'));
        input->setPlainText(lines.join('\n'));
        settle();
        EXPECT_EQ(body->shownLines(), row.prompt);
        EXPECT_EQ(input->shownLines(), row.input);
        EXPECT_GE(body->height(), row.prompt * lineHeight) << "as tall as the lines it shows";
        // The upper bound leaves less than two line heights for frame and margins, so a field one
        // size too tall by two lines fails.
        EXPECT_LT(body->height(), (row.prompt + 2) * lineHeight);
        EXPECT_EQ(body->verticalScrollBar()->maximum() > 0, row.lines > 12) << "it scrolls beyond its range";
    }
    // Compares the twenty lines left by the last row of the table.
    EXPECT_EQ(page.editor().testInput(), input->toPlainText().toStdString()) << "both write through their bindings";
    EXPECT_EQ(page.editor().editedPrompt().body, body->toPlainText().toStdString());
}

TEST_F(PromptEditSubPageUiTest, TheOverrideMenuSetsBothIdsAndDefaultClearsThem) {
    auto prompt = customPrompt();
    // Neither id matches an entry of the model list passed below, whose models both belong to
    // "lab".
    prompt.providerOverrideID = "gone";
    prompt.modelOverrideID = "old";
    auto& page = editor(prompt, false, {{"fast", "Fast", "lab"}, {"deep", "Deep", "lab"}});
    auto* menu = page.modelOverrideMenu();
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->itemText(0), "Default");
    EXPECT_EQ(menu->width(), 180);
    EXPECT_EQ(menu->currentIndex(), 0) << "a missing override shows Default";
    // Falling back to Default is display only. Writing it back to the prompt would count as an
    // edit as soon as the page opened.
    EXPECT_FALSE(page.editor().hasUnsavedChanges()) << "and is kept";
    QTest::keyClick(menu, Qt::Key_End);
    settle();
    EXPECT_EQ(page.editor().editedPrompt().providerOverrideID, "lab");
    EXPECT_EQ(page.editor().editedPrompt().modelOverrideID, "deep");
    EXPECT_EQ(menu->currentIndex(), 2);
    // Home selects the first entry, Default. Both ids become empty instead of returning to "gone"
    // and "old".
    QTest::keyClick(menu, Qt::Key_Home);
    settle();
    EXPECT_EQ(page.editor().editedPrompt().providerOverrideID, std::nullopt);
    EXPECT_EQ(page.editor().editedPrompt().modelOverrideID, std::nullopt);
}

TEST_F(PromptEditSubPageUiTest, TheTestButtonRunsTheInputAndShowsTheRun) {
    // The scripted answer is held back until release() below, which gives the test time to look at
    // the page while the run is in progress.
    model().scripts.testPrompt = testing::AsyncScript<std::string>::succeeding("Dear team, we meet at ten.").held();
    auto& page = editor();
    EXPECT_FALSE(page.testButton()->isEnabled()) << "nothing to send";
    page.testInputField()->setFocus();
    QTest::keyClicks(page.testInputField(), "  ");
    settle();
    EXPECT_FALSE(page.testButton()->isEnabled()) << "blank input";
    QTest::keyClicks(page.testInputField(), "we meet at 10");
    settle();
    ASSERT_TRUE(page.testButton()->isEnabled());
    click(page.testButton());
    EXPECT_TRUE(page.editor().isTesting());
    EXPECT_TRUE(page.progress()->isVisible());
    EXPECT_FALSE(page.testButton()->isEnabled());
    EXPECT_TRUE(page.saveButton()->isEnabled() == page.editor().hasUnsavedChanges()) << "the run disables nothing else";
    ASSERT_TRUE(model().held().release("testPrompt"));
    // The end of the run is waited for, because releasing the answer does not promise that the
    // page has already taken it in.
    EXPECT_TRUE(eventually([&] { return !page.editor().isTesting(); }));
    EXPECT_FALSE(page.progress()->isVisible());
    ASSERT_TRUE(page.editor().testResult());
    EXPECT_EQ(page.editor().testResult()->text, "Dear team, we meet at ten.");
}

}  // namespace
}  // namespace sonatrasettings
