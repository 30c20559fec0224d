/*
 * Checks the prompt editor's logic without widgets: when a change counts as unsaved, how Back and
 * Delete ask first, how model overrides are shown, and how shortcut recording and test runs move
 * through their states. The editor works on its own copy of a prompt and hands results over
 * through callbacks, which the fixture gathers in saved_, deleted_ and cancels_. A fake settings
 * model records assignments and plays scripted answers that a test can hold back and release. The
 * shortcut cases also run against the raw-output section, which writes to the settings directly.
 */
#include <sonatrasettings/polish/PromptEditSubPageModel.h>
#include <sonatrasettings/polish/RawOutputShortcutSectionModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <memory>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionPromptMode;
using keyvarn::ShortcutKey;
using testing::AsyncScript;

// Differs from the stored chord in both key and side, so a test can tell from the value alone
// which of the two was kept.
const ShortcutKey rightCommandK{40, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::rightCommand};
const ShortcutKey leftCommandJ{38, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::leftCommand};

// The baseline for most tests: an existing prompt with a shortcut, so clearing or replacing the
// chord is a visible change.
TranscriptionPrompt storedPrompt() {
    TranscriptionPrompt prompt;
    prompt.id = "custom-notes";
    prompt.displayName = "Notes";
    prompt.body = "Tidy up.";
    prompt.mode = TranscriptionPromptMode::rewrite;
    prompt.keyboardShortcut = leftCommandJ;
    return prompt;
}

class PromptEditSubPageModelTest : public ::testing::Test {
protected:
    // Builds a new editor on each call. Its callbacks capture the fixture, so the editor must not
    // outlive the test; the collected results and the settings model are shared by all editors of
    // one test.
    std::unique_ptr<PromptEditSubPageModel> editor(TranscriptionPrompt prompt = storedPrompt(), bool isNew = false,
                                                   std::vector<AIModelReference> available = {}) {
        return std::make_unique<PromptEditSubPageModel>(
            model(), std::move(prompt), isNew, std::move(available),
            PromptEditSubPageModel::Callbacks{[this](const auto& p) { saved_.push_back(p); }, [this] { ++cancels_; },
                                              [this](const auto& p) { deleted_.push_back(p); }});
    }
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }

    // Members are constructed in order and destroyed in reverse, so the application exists before
    // the harness and outlasts it.
    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
    std::vector<TranscriptionPrompt> saved_;
    std::vector<TranscriptionPrompt> deleted_;
    int cancels_ = 0;
};

TEST_F(PromptEditSubPageModelTest, UnsavedChangesAreADifferenceOfValues) {
    struct Case {
        const char* label;
        std::function<void(PromptEditSubPageModel&)> edit;
        bool changed;
    };
    // Covers edits that end where they began as well as real ones. Typing "Notes!" and then
    // "Notes", or confirming the stored left-command chord again, must count as no change, which a
    // simple edited flag would get wrong.
    const Case cases[] = {
        {"nothing", [](auto&) {}, false},
        {"a name typed and typed back",
         [](auto& e) {
             e.setDisplayName("Notes!");
             e.setDisplayName("Notes");
         },
         false},
        {"a new body", [](auto& e) { e.setBody("Shorter."); }, true},
        {"a confirmed other chord",
         [](auto& e) {
             e.onShortcutEvent([](auto& r) {
                 r.focus();
                 r.capture(rightCommandK);
                 r.confirmPending();
             });
         },
         true},
        {"the same chord confirmed again",
         [](auto& e) {
             e.onShortcutEvent([](auto& r) {
                 r.focus();
                 r.capture(leftCommandJ);
                 r.confirmPending();
             });
         },
         false},
        {"a cleared shortcut", [](auto& e) { e.onShortcutEvent([](auto& r) { r.reset(); }); }, true},
        {"the multiple-choice switch", [](auto& e) { e.setEnableMultipleChoices(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh editor for each case, so that edits do not add up from one row to the next.
        auto page = editor();
        c.edit(*page);
        EXPECT_EQ(page->hasUnsavedChanges(), c.changed);
        // Calling save() directly skips any disabled button, so the model itself has to ignore a
        // save without changes.
        page->save();
        EXPECT_EQ(saved_.size(), c.changed ? 1u : 0u) << "Save is enabled only with changes";
        // The list belongs to the fixture and would otherwise carry one case's result into the
        // next.
        saved_.clear();
    }
    auto fresh = editor(storedPrompt(), true);
    EXPECT_FALSE(fresh->hasUnsavedChanges()) << "a new prompt starts unchanged";
    EXPECT_TRUE(model().settingsAssignments().empty()) << "the editor never writes the settings";
}

TEST_F(PromptEditSubPageModelTest, TitleAndDeleteRow) {
    auto existing = editor();
    EXPECT_EQ(existing->title(), "Notes");
    // An emptied name gives an empty title; there is no falling back to the stored name.
    existing->setDisplayName("");
    EXPECT_EQ(existing->title(), "");
    EXPECT_TRUE(existing->showsDeleteRow());
    // A new prompt shows the fixed title even though its name is "Notes" here.
    EXPECT_EQ(editor(storedPrompt(), true)->title(), "New Prompt");
    EXPECT_FALSE(editor(storedPrompt(), true)->showsDeleteRow());
    // The delete row needs a prompt that is both already stored and not built in. This case fails
    // on the second condition alone.
    auto builtIn = storedPrompt();
    builtIn.isBuiltIn = true;
    EXPECT_FALSE(editor(builtIn)->showsDeleteRow());
}

TEST_F(PromptEditSubPageModelTest, BackDiscardAndCancel) {
    struct Case {
        const char* label;
        bool edited;
        // The answer given after Back was pressed; an empty function leaves things as Back left
        // them.
        std::function<void(PromptEditSubPageModel&)> then;
        bool alertOpen;
        int cancels;
    };
    const Case cases[] = {
        {"Back without changes leaves at once", false, [](auto&) {}, false, 1},
        {"Back with changes asks", true, [](auto&) {}, true, 0},
        {"Discard leaves", true, [](auto& e) { e.discard(); }, false, 1},
        {"Cancel keeps the edits", true, [](auto& e) { e.closeDiscardConfirmation(); }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All rows count into the same fixture member, so it starts from zero each time.
        cancels_ = 0;
        auto page = editor();
        if (c.edited) page->setBody("x");
        page->handleBackPress();
        c.then(*page);
        EXPECT_EQ(page->showDiscardConfirmation(), c.alertOpen);
        EXPECT_EQ(cancels_, c.cancels);
        // Holds for every row, Discard included: leaving calls the cancel callback but does not
        // roll the working copy back.
        EXPECT_EQ(page->hasUnsavedChanges(), c.edited);
        EXPECT_TRUE(saved_.empty());
    }
}

TEST_F(PromptEditSubPageModelTest, DeleteHandsOverTheWorkingCopy) {
    auto page = editor();
    // The edit is never saved, yet both the question and the deleted value must show the new name,
    // because the target is taken from the working copy.
    page->setDisplayName("Renamed");
    page->requestDelete();
    EXPECT_EQ(page->deleteMessage(), "Are you sure you want to delete 'Renamed'?");
    page->closeDeleteConfirmation();
    EXPECT_EQ(page->deletePromptTarget(), std::nullopt);
    EXPECT_EQ(page->deleteMessage(), "");
    // Closing the confirmation dropped the target, so a confirm that arrives afterwards has
    // nothing to act on.
    page->confirmDelete();
    EXPECT_TRUE(deleted_.empty()) << "no target, nothing deleted";

    page->requestDelete();
    page->confirmDelete();
    ASSERT_EQ(deleted_.size(), 1u);
    EXPECT_EQ(deleted_[0].displayName, "Renamed");
    // A successful confirm clears the target too, so repeating it could not delete twice.
    EXPECT_EQ(page->deletePromptTarget(), std::nullopt);
}

TEST_F(PromptEditSubPageModelTest, TheModelOverrideMenu) {
    auto settings = model().sonatraSettings();
    keelbase::AIProviderConfiguration office;
    office.id = "cfg-office";
    office.providerID = "openai-compatible";
    office.displayNameOverride = "Office";
    // Copied from the named configuration, so it differs in id and has an empty name. The empty
    // name is shown as it is, giving "Model Two ()".
    keelbase::AIProviderConfiguration unnamed = office;
    unnamed.id = "cfg-empty";
    unnamed.displayNameOverride = "";
    settings.aiProviderConfigurations = {office, unnamed};
    model().setSonatraSettings(settings);
    // Taken from the defaults so that the expected label follows the built-in list and does not
    // repeat a name here.
    const auto builtInProvider = keelbase::SonatraDefaults::aiProviderDescriptors().front();
    // One model for each way a provider can be labelled: a configuration with a name, one with an
    // empty name, a built-in provider, and an unknown id, which is shown itself.
    const std::vector<AIModelReference> available = {
        {"m1", "Model One", "cfg-office"},
        {"m2", "Model Two", "cfg-empty"},
        {"m3", "Model Three", builtInProvider.id},
        {"m4", "Model Four", "nowhere"},
    };
    auto prompt = storedPrompt();
    // The model id m1 exists in the list but under cfg-office, so matching on the model id alone
    // would wrongly select it.
    prompt.providerOverrideID = "gone";
    prompt.modelOverrideID = "m1";
    auto page = editor(prompt, false, available);

    std::vector<std::string> labels;
    for (const auto& entry : page->modelOverrideEntries()) labels.push_back(entry.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Default", "Model One (Office)", "Model Two ()",
                                                "Model Three (" + builtInProvider.displayName + ")", "Model Four (nowhere)"}));
    EXPECT_EQ(page->selectedModelOverride(), std::nullopt) << "a missing model shows Default";
    // Something has to change, since save() does nothing for an unedited prompt. The body is
    // unrelated to the override, so the ids in the saved prompt show whether the unmatched pair
    // was left alone.
    page->setBody("edited");
    page->save();
    EXPECT_EQ(saved_.back().providerOverrideID, "gone") << "and survives a save";
    EXPECT_EQ(saved_.back().modelOverrideID, "m1");

    page->selectModelOverride(available[1]);
    EXPECT_EQ(page->editedPrompt().providerOverrideID, "cfg-empty");
    EXPECT_EQ(page->editedPrompt().modelOverrideID, "m2");
    EXPECT_EQ(page->selectedModelOverride(), available[1]);
    // Choosing Default clears both ids together; clearing just one would leave half an override.
    page->selectModelOverride(std::nullopt);
    EXPECT_EQ(page->editedPrompt().providerOverrideID, std::nullopt);
    EXPECT_EQ(page->editedPrompt().modelOverrideID, std::nullopt);

    auto onlyModel = storedPrompt();
    onlyModel.modelOverrideID = "m1";
    EXPECT_EQ(editor(onlyModel, false, available)->selectedModelOverride(), std::nullopt) << "the read needs both ids";
}

// The same events against the editor's working copy and against the stored raw-output shortcut.
TEST_F(PromptEditSubPageModelTest, ShortcutRecordingEvents) {
    using State = ShortcutRecording::State;
    struct Case {
        const char* label;
        std::function<void(ShortcutRecording&)> events;
        State state;
        std::optional<ShortcutKey> stored;  // starting from leftCommandJ
        // What the field displays: the pending chord if there is one, otherwise the stored one.
        std::optional<ShortcutKey> shown;
        // True where the section should write exactly once; the editor never writes, whatever the
        // row.
        bool sectionWrites;
    };
    const Case cases[] = {
        {"capture then confirm keeps the right side",
         [](auto& r) {
             r.focus();
             r.capture(rightCommandK);
             r.confirmPending();
         },
         State::idle, rightCommandK, rightCommandK, true},
        {"a waiting capture", [](auto& r) {
             r.focus();
             r.capture(rightCommandK);
         },
         State::pending, leftCommandJ, rightCommandK, false},
        {"cancel", [](auto& r) {
             r.focus();
             r.capture(rightCommandK);
             r.cancelPending();
         },
         State::idle, leftCommandJ, leftCommandJ, false},
        {"Escape in the recorder", [](auto& r) {
             // Recording is switched off before the capture is cancelled, and the result must
             // still be idle with the stored chord intact.
             r.focus();
             r.setRecording(false);
             r.cancelCapture();
         },
         State::idle, leftCommandJ, leftCommandJ, false},
        {"focus while pending drops the chord", [](auto& r) {
             r.focus();
             r.capture(rightCommandK);
             r.focus();
         },
         State::recording, leftCommandJ, leftCommandJ, false},
        {"reset clears and leaves the state", [](auto& r) {
             // Reset acts on the stored shortcut only. The captured chord stays pending, so the
             // stored value is empty while the field still shows right command and K.
             r.focus();
             r.capture(rightCommandK);
             r.reset();
         },
         State::pending, std::nullopt, rightCommandK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto prompt = storedPrompt();
        auto page = editor(prompt);
        page->onShortcutEvent(c.events);
        EXPECT_EQ(page->shortcutRecording().state(), c.state);
        EXPECT_EQ(page->editedPrompt().keyboardShortcut, c.stored);
        EXPECT_EQ(page->shortcutRecording().shownShortcut(), c.shown);

        // Puts the starting chord back for each row, because rows that confirm or reset leave
        // another value in the shared model.
        auto settings = model().sonatraSettings();
        settings.rawOutputShortcut = leftCommandJ;
        model().setSonatraSettings(settings);
        // Counted after the setup, so that only writes caused by the events enter the difference.
        const auto before = model().settingsAssignments().size();
        RawOutputShortcutSectionModel section(model());
        EXPECT_EQ(section.recording().state(), State::idle) << "a rebuilt section starts idle";
        // The events go straight to the section's recording, whereas the editor receives them
        // through onShortcutEvent().
        c.events(section.recording());
        EXPECT_EQ(section.recording().state(), c.state);
        EXPECT_EQ(model().sonatraSettings().rawOutputShortcut, c.stored);
        EXPECT_EQ(section.recording().shownShortcut(), c.shown);
        EXPECT_EQ(model().settingsAssignments().size() - before, c.sectionWrites ? 1u : 0u) << "only confirm and reset write";
    }
}

class PromptTestRunTest : public PromptEditSubPageModelTest {
protected:
    void releaseAnswer() {
        // Fails if no held test run is waiting, so a test cannot pass by releasing an answer
        // nobody asked for. Processing events afterwards lets the answer be delivered.
        ASSERT_TRUE(model().held().release("testPrompt"));
        platform::testing::processEvents();
    }
};

TEST_F(PromptTestRunTest, ARunShowsItsStatesAndANewRunClearsTheLast) {
    auto page = editor();
    EXPECT_FALSE(page->canRunTest());
    page->setTestInput("  \n");
    EXPECT_FALSE(page->canRunTest()) << "a blank input cannot be sent";

    model().scripts.testPrompt = AsyncScript<std::string>::failing("no model", {"provider gone", "socket closed"});
    page->setTestInput("one two three");
    page->runTest();
    platform::testing::processEvents();
    // Asserted, because the lines below dereference the optional error.
    ASSERT_TRUE(page->testError());
    EXPECT_EQ(page->testError()->message, "no model");
    const auto& details = page->testError()->details;
    const auto first = details.find("no model");
    const auto second = details.find("provider gone");
    const auto third = details.find("socket closed");
    EXPECT_TRUE(details.starts_with("base::Error (domain ")) << details;
    // Requires the message and its causes in order. std::string::npos is the largest value, so the
    // comparisons rule it out for the second position but would accept it for the third, which
    // needs its own check.
    EXPECT_TRUE(first != std::string::npos && first < second && second < third && third != std::string::npos) << details;
    // Opens the details so that the next run can be seen to close them.
    page->toggleErrorDetails();
    EXPECT_TRUE(page->showErrorDetails());

    // The held answer keeps the run unfinished until releaseAnswer(), which makes the state in
    // between observable.
    model().scripts.testPrompt = AsyncScript<std::string>::succeeding(R"(["one", "two"])").held();
    page->runTest();
    EXPECT_TRUE(page->isTesting());
    EXPECT_FALSE(page->canRunTest());
    // The earlier error goes when the new run starts, not when its answer arrives.
    EXPECT_EQ(page->testError(), std::nullopt);
    EXPECT_FALSE(page->showErrorDetails());
    EXPECT_EQ(page->testResult(), std::nullopt);
    // The run passes the prompt's id and the input as it was when the run started.
    EXPECT_EQ(model().callsNamed("testPrompt").back().arguments, (std::vector<std::string>{"custom-notes", "one two three"}));

    page->setTestInput("alpha\nbeta\ngamma");  // edited during the run
    releaseAnswer();
    EXPECT_FALSE(page->isTesting());
    EXPECT_EQ(page->testResult(), TestResultType::multipleChoice({"one", "two"}))
        << "classified against the sent text, not the three lines typed since";
}

TEST_F(PromptTestRunTest, AnAnswerAfterTheEditorIsGoneIsDropped) {
    auto page = editor();
    model().scripts.testPrompt = AsyncScript<std::string>::succeeding("late").held();
    page->setTestInput("text");
    page->runTest();
    // Destroys the editor while its run is still waiting, so the answer arrives with no receiver.
    // The test then depends on the delivery not touching the destroyed editor.
    page.reset();
    releaseAnswer();
    EXPECT_EQ(model().callsNamed("testPrompt").size(), 1u);
}

}  // namespace
}  // namespace sonatrasettings
