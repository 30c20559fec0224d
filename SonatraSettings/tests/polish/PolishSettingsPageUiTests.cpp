/*
 * Exercises the polish settings page through its real widgets, sending mouse and key events and
 * then comparing what reached the settings model. The shared fixture supplies plant() to edit the
 * stored settings, page() to build the page, and assignments(), lastAssignment() and settings() to
 * read the outcome. Planting before page() sets the starting state, while planting after it
 * imitates a change made elsewhere that the page must follow. Input is followed by settle(), and
 * eventually() covers changes that may take longer, such as an editor leaving the widget stack.
 */
#include "PolishPageFixture.h"

#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>
#include <sonatrasettings/polish/PolishOptions.h>
#include <sonatrasettings/polish/PolishOptionsSection.h>
#include <sonatrasettings/polish/PromptEditSubPage.h>
#include <sonatrasettings/polish/PromptRowView.h>
#include <sonatrasettings/polish/PromptSection.h>

#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/ui/Popover.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::SonatraSettings;
using keelbase::TranscriptionPrompt;

class PolishSettingsPageUiTest : public ::testing::Test, public testing::PolishPageFixture {
protected:
    // A null button fails here, but ASSERT_NE returns only from this helper, so the calling test
    // still runs its next line. The macro also requires the helper to return void.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // The destructive or the cancel button of the alert.
    static QAbstractButton* alertButton(QMessageBox* alert, QMessageBox::ButtonRole role) {
        // Looking up by role keeps the tests independent of button captions and order. If no
        // button has the role the result is null, which click() reports as a failure.
        for (auto* button : alert->buttons())
            if (alert->buttonRole(button) == role) return button;
        return nullptr;
    }
};

TEST_F(PolishSettingsPageUiTest, AddPromptInRewriteTypeANameAndSave) {
    auto& polish = page();
    const auto before = settings();
    auto* rewrite = polish.promptSection(keelbase::TranscriptionPromptMode::rewrite);
    click(rewrite->addButton());
    // The size is asserted first because back() on an empty container is undefined.
    ASSERT_EQ(polish.editors().size(), 1u);
    auto* editor = polish.editors().back();
    EXPECT_EQ(polish.currentWidget(), editor);
    editor->nameField()->setFocus();
    // Typing replaces a selection, so the final name is exactly the typed text whatever the field
    // held at first.
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), "Make it shorter");
    settle();
    // A click on a disabled button does nothing, so this check makes a missing change show up here
    // and not as a missing assignment later.
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    click(editor->saveButton());

    // Opening the editor and typing must not write; the whole edit reaches the settings as one
    // assignment on Save.
    ASSERT_EQ(assignments(), 1);
    const auto& stored = lastAssignment();
    // This must stop the test on a mismatch, since the std::equal below reads
    // before.prompts.size() elements from the stored list and would run past a shorter one.
    ASSERT_EQ(stored.prompts.size(), before.prompts.size() + 1);
    EXPECT_TRUE(std::equal(before.prompts.begin(), before.prompts.end(), stored.prompts.begin())) << "the others stay as they were";
    const auto& added = stored.prompts.back();
    EXPECT_EQ(added.displayName, "Make it shorter");
    EXPECT_EQ(added.id, "custom-new-rewrite");
    EXPECT_EQ(added.mode, keelbase::TranscriptionPromptMode::rewrite);
    EXPECT_EQ(stored.defaultPromptID, before.defaultPromptID);
    EXPECT_TRUE(polish.page().navigationPath().empty());
    // The navigation path is already empty at this point, but the stack may still hold the editor,
    // so the wait asks for both the list being current and the editor being gone.
    EXPECT_TRUE(eventually([&] { return polish.currentWidget() == polish.list() && polish.count() == 1; }));
    ASSERT_FALSE(rewrite->rows().empty());
    EXPECT_EQ(rewrite->rows().back()->model().displayName, "Make it shorter");
}

TEST_F(PolishSettingsPageUiTest, BackAndDeleteLeaveAnEmptyPathAndAutomationPromptsAreNeverListed) {
    TranscriptionPrompt custom;
    custom.id = "custom-formal";
    custom.displayName = "Formal";
    custom.mode = keelbase::TranscriptionPromptMode::rewrite;
    // The copy differs from the custom prompt in id and mode only, so nothing but the mode can
    // explain why one is listed and the other is not.
    TranscriptionPrompt automation = custom;
    automation.id = "custom-script";
    automation.mode = keelbase::TranscriptionPromptMode::automation;
    plant([&](auto& settings) {
        settings.prompts.push_back(custom);
        settings.prompts.push_back(automation);
    });
    auto& polish = page();
    // Adds up the rows of the three listed modes for comparison with the number of stored
    // non-automation prompts. A prompt missing from its section or an automation prompt slipping
    // in changes the sum.
    std::size_t listed = 0;
    for (const auto mode : {keelbase::TranscriptionPromptMode::transcription, keelbase::TranscriptionPromptMode::translation, keelbase::TranscriptionPromptMode::rewrite}) {
        const auto* section = polish.promptSection(mode);
        listed += section->rows().size();
        // Each row has its own divider, the last one included: three rows need three dividers, not
        // two, and an empty section has none.
        EXPECT_EQ(section->dividers(), section->rows().empty() ? 0 : static_cast<int>(section->rows().size()));
    }
    EXPECT_EQ(listed, static_cast<std::size_t>(std::ranges::count_if(settings().prompts, [](const auto& prompt) {
                  return prompt.mode != keelbase::TranscriptionPromptMode::automation;
              })));

    auto* transcription = polish.promptSection(keelbase::TranscriptionPromptMode::transcription);
    ASSERT_FALSE(transcription->rows().empty());
    click(transcription->rows().front());
    ASSERT_EQ(polish.editors().size(), 1u);
    EXPECT_EQ(polish.editors().back()->deleteButton(), nullptr) << "a built-in prompt cannot be deleted";
    click(polish.editors().back()->backButton());
    EXPECT_TRUE(polish.page().navigationPath().empty());
    // Opening a prompt and going back without an edit must leave the settings unwritten.
    EXPECT_EQ(assignments(), 0);

    // The custom prompt was planted after the existing ones, so it is expected as the last rewrite
    // row.
    click(polish.promptSection(keelbase::TranscriptionPromptMode::rewrite)->rows().back());
    auto* editor = polish.editors().back();
    click(editor->deleteButton());
    // The alert must not block: the click on Delete returns while it is open, and the test then
    // answers it itself.
    ASSERT_NE(editor->deleteAlert(), nullptr);
    click(alertButton(editor->deleteAlert(), QMessageBox::DestructiveRole));
    // The single write comes from the destructive button; asking for the deletion does not write.
    ASSERT_EQ(assignments(), 1);
    EXPECT_EQ(std::ranges::count(lastAssignment().prompts, custom.id, &TranscriptionPrompt::id), 0);
    // The unlisted automation prompt must survive, so the page has to remove one entry from the
    // full stored list and not write back only the prompts it shows.
    EXPECT_EQ(std::ranges::count(lastAssignment().prompts, automation.id, &TranscriptionPrompt::id), 1);
    EXPECT_TRUE(polish.page().navigationPath().empty());
    EXPECT_TRUE(eventually([&] { return polish.currentWidget() == polish.list(); }));
}

TEST_F(PolishSettingsPageUiTest, EveryControlWritesOnlyItsFieldOverTheLatestSettings) {
    plant([](auto& settings) {
        settings.autocorrectEnabled = true;
        settings.openccMode = "none";
    });
    auto& polish = page();
    auto* options = polish.optionsSection();
    // Pairs a user action with the one settings change it should cause, so the expected value is
    // built without the page's help.
    struct Case {
        const char* label;
        std::function<void()> act;
        std::function<void(SonatraSettings&)> change;
    };
    const Case cases[] = {
        {"autocorrection", [&] { click(options->autocorrectSwitch()); }, [](auto& s) { s.autocorrectEnabled = !s.autocorrectEnabled; }},
        {"inverse text normalisation", [&] { click(options->itnSwitch()); }, [](auto& s) { s.itnEnabled = !s.itnEnabled; }},
        {"system audio mute", [&] { click(options->muteSwitch()); },
         [](auto& s) { s.muteSystemAudioDuringDictation = !s.muteSystemAudioDuringDictation; }},
        {"confirm before replacing", [&] { click(polish.confirmReplacementOption()->confirmSwitch()); },
         [](auto& s) { s.confirmRewriteReplacement = !s.confirmRewriteReplacement; }},
        {"conversion menu",
         [&] {
             // The menu stands on "none", its first entry, so one Down selects index 1, the entry
             // the paired change reads from conversionMenuEntries().
             QTest::keyClick(options->conversionMenu(), Qt::Key_Down);
             settle();
         },
         [](auto& s) { s.openccMode = conversionMenuEntries()[1].rawValue; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        // Alters an unrelated field after the page was built, with a different value in each pass.
        // A control that wrote back a copy taken earlier would lose this value. The two other
        // fields return to a known start, because earlier passes changed them.
        plant([&](auto& settings) {
            settings.defaultPromptID = std::string("another writer before ") + row.label;
            settings.autocorrectEnabled = true;
            settings.openccMode = "none";
        });
        // The copy has to be taken before the action. Autocorrection, for instance, is true here
        // and false in the expected value; a copy taken after the click would already be false and
        // flip back to true.
        auto expected = settings();
        row.change(expected);
        row.act();
        // The count is 1 in each pass, which relies on plant() starting it afresh.
        ASSERT_EQ(assignments(), 1);
        // Comparing the whole settings value also catches a control that changes a second field.
        EXPECT_EQ(lastAssignment(), expected);
    }
}

TEST_F(PolishSettingsPageUiTest, TheConversionMenuListsEveryModeAndLeavesAnUnknownOneStored) {
    plant([](auto& settings) { settings.openccMode = "tw2hk-unknown"; });
    auto& polish = page();
    auto* menu = polish.optionsSection()->conversionMenu();
    ASSERT_EQ(menu->count(), 16);
    EXPECT_EQ(menu->itemText(0).toStdString(), "No conversion");
    EXPECT_EQ(menu->width(), 220);
    EXPECT_EQ(menu->currentIndex(), -1) << "an unknown stored mode selects nothing";
    EXPECT_EQ(assignments(), 0) << "showing the page writes nothing";
    menu->setFocus();
    // With nothing selected, Home moves to the first entry, and that choice is what replaces the
    // unknown mode.
    QTest::keyClick(menu, Qt::Key_Home);
    settle();
    ASSERT_EQ(assignments(), 1);
    EXPECT_EQ(lastAssignment().openccMode, "none");
}

TEST_F(PolishSettingsPageUiTest, TheGearAndItsPopoverFollowAutocorrection) {
    plant([](auto& settings) {
        settings.autocorrectEnabled = false;
        settings.autocorrectRules.clear();
    });
    auto& polish = page();
    auto* options = polish.optionsSection();
    EXPECT_FALSE(options->gearButton()->isVisible()) << "no gear while autocorrection is off";

    click(options->autocorrectSwitch());
    EXPECT_TRUE(options->gearButton()->isVisible());
    EXPECT_FALSE(popoverPresented_) << "switching autocorrection on never opens the popover";
    EXPECT_EQ(options->popover(), nullptr);

    click(options->gearButton());
    EXPECT_TRUE(popoverPresented_);
    ASSERT_NE(options->popover(), nullptr);
    EXPECT_TRUE(options->popover()->isVisible());
    ASSERT_NE(options->rulesPopover(), nullptr);
    const auto& boxes = options->rulesPopover()->ruleBoxes();
    ASSERT_EQ(boxes.size(), 10u);
    EXPECT_TRUE(std::ranges::all_of(boxes, &QCheckBox::isChecked)) << "an empty rule map shows every rule on";
    // Switching autocorrection on has already written once, so the rule click is measured from
    // here.
    const int before = assignments();
    settle();
    // QCheckBox reacts only on its indicator and label, and the default click goes to the widget's
    // centre, which can miss both in a wide box. The point near the left edge hits the indicator.
    QTest::mouseClick(boxes[3], Qt::LeftButton, {}, QPoint(8, boxes[3]->height() / 2));
    settle();
    ASSERT_EQ(assignments(), before + 1);
    // Only the rule that was touched is stored. The other nine stay absent and so keep counting as
    // on.
    EXPECT_EQ(lastAssignment().autocorrectRules, (std::map<std::string, bool>{{"space-dash", false}}));

    // This change comes from outside the page while the popover is open, so the page must react to
    // the new settings and not just to its own switch.
    plant([](auto& settings) { settings.autocorrectEnabled = false; });
    EXPECT_FALSE(popoverPresented_) << "switching autocorrection off closes the popover";
    EXPECT_TRUE(eventually([&] { return options->popover() == nullptr; }));
    EXPECT_FALSE(options->gearButton()->isVisible());
    EXPECT_EQ(settings().autocorrectRules, (std::map<std::string, bool>{{"space-dash", false}})) << "the rules stay stored";
}

TEST_F(PolishSettingsPageUiTest, TheInitialSettingsNeverCloseAnOpenPopover) {
    plant([](auto& settings) { settings.autocorrectEnabled = true; });
    // The flag is raised before the page exists, so the first settings the page receives arrive
    // with it already set. They must not be taken for autocorrection being switched off.
    popoverPresented_ = true;
    auto& polish = page();
    EXPECT_TRUE(popoverPresented_);
    EXPECT_TRUE(eventually([&] { return polish.optionsSection()->popover() != nullptr; })) << "the flag opens it";
}

TEST_F(PolishSettingsPageUiTest, TheDefaultModelPickerFollowsTheStoredDefault) {
    plant([](auto& settings) { settings.defaultPromptModel.reset(); });
    auto& polish = page({{"m", "Model M", "A"}});
    EXPECT_TRUE(polish.modelPicker()->field().showsPlaceholder());
    EXPECT_EQ(polish.modelPicker()->field().shownText(), "Model ID");
    EXPECT_EQ(polish.modelPicker()->icon(), nullptr);
    // The page is already built, so the picker has to pick up the new default from the settings
    // change.
    plant([](auto& settings) { settings.defaultPromptModel = keelbase::AIModelReference{"m", "Model M", "A"}; });
    settle();
    EXPECT_EQ(polish.modelPicker()->field().shownText(), "m") << "the field shows the id";
    EXPECT_NE(polish.modelPicker()->icon(), nullptr);
    // The provider is a single space, not an empty string, so the check for a missing provider has
    // to treat whitespace as blank.
    plant([](auto& settings) { settings.defaultPromptModel = keelbase::AIModelReference{"m", "Model M", " "}; });
    settle();
    EXPECT_EQ(polish.modelPicker()->icon(), nullptr) << "a blank provider shows no logo";
}

}  // namespace
}  // namespace sonatrasettings
