/*
 * Renders the polish widgets on an X server in the light and the dark scheme, checks the contrast
 * of their texts and saves a picture of each state. The tests follow one path: build the data, put
 * the widget in a window, apply the scheme, show it, let events run, then measure and save. Data
 * bound to a widget is declared before its window, because locals are destroyed in reverse order
 * and the binding must not outlive its target. The page and editor tests take their model and key
 * sources from the fixture.
 */
#include <sonatrasettings/AutoSizingPromptTextEditor.h>
#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>
#include <sonatrasettings/polish/PromptRowView.h>
#include <sonatrasettings/polish/PolishOptionsSection.h>
#include <sonatrasettings/polish/PolishSettingsPage.h>
#include <sonatrasettings/polish/PromptEditSubPage.h>
#include <sonatrasettings/polish/PromptSection.h>
#include <sonatrasettings/polish/PromptTestResultView.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <QPushButton>
#include <QTest>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/Scheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/ui/Popover.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace sonatrasettings {
namespace {

using platform::ui::ColorScheme;

// The base of the screenshot tests; it supplies one font, simulated key sources and the helpers
// that save and measure.
class PolishPageOnXServer : public ::testing::Test {
public:
    // A screen of 1280 by 800 at 24 bits a pixel.
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", false};

protected:
    PolishPageOnXServer() {
        platform::ui::testing::ensureWidgetApplication();
        // One named font keeps text widths, and with them line breaks, from following the
        // machine's default font.
        QApplication::setFont(QFont("DejaVu Sans"));
    }

    // Pending events run first so that the picture shows the finished layout. The suffix keeps the
    // two schemes apart: "prompt-rows" is saved as "prompt-rows-light" and "prompt-rows-dark".
    void save(QWidget& widget, const std::string& name, ColorScheme scheme) {
        QApplication::processEvents();
        const auto file = platform::ui::testing::saveScreenshot(widget, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    // Every label and titled button of the window reads at 4.5:1; the switches carry no text (they
    // measure as their class name), and a disabled control is exempt.
    static void expectReadable(QWidget& window, const std::set<std::string>& disabled = {}) {
        // Texts are exempted by their exact wording, so a label with the same words as a disabled
        // button would be skipped as well.
        for (const auto& text : platform::ui::testing::measureTexts(window))
            if (text.text != "QAbstractButton" && !disabled.contains(text.text)) {
                EXPECT_GE(text.contrast, 4.5) << text.text;
            }
    }
    // The sources hold a pointer to the harness's defaults, so a widget built with them must go
    // before the fixture does.
    keyvarn::KeyCaptureEngine::Sources sources() { return {taps_.factory(), keyboards_.factory(), accessibility_, &harness_.defaults()}; }

    // Comes first so that the members after it are constructed later and destroyed earlier than
    // the application object.
    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
    platform::testing::SimulatedEventTaps taps_;
    platform::testing::ScriptedHardwareKeys keyboards_;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility_ = std::make_shared<platform::testing::ScriptedAccessibility>();
};

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, TheAutoSizingEditorAtItsMinimumAndGrown) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        // Made anew for each scheme, so the second pass starts from one short line again and not
        // from the grown text.
        std::string text = "Answer in the user's language.";
        QWidget window;
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(12, 12, 12, 12);
        auto* editor = new AutoSizingPromptTextEditor(platform::ui::Binding<std::string>::over(text));
        column->addWidget(editor);
        // The stretch takes the spare height of the window; without it the layout could hand that
        // space to the editor.
        column->addStretch();
        window.resize(360, 220);
        window.show();
        QApplication::processEvents();
        // Kept for the comparison after the text has grown, and taken per scheme from the shown
        // editor.
        const double minimum = editor->measuredHeight();
        save(window, "auto-sizing-editor-minimum", scheme);
        // The editor is a direct child of the window, so its geometry is already in the
        // coordinates of the window's picture.
        EXPECT_GE(platform::ui::testing::drawnContrast(window.grab().toImage(), editor->geometry()), 4.5)
            << "the text on the window's own background";

        // Five lines, more than the three that the minimum height holds. Assigning to the string
        // tells the editor nothing, so the refresh below has to bring the text in.
        text = "You run shell scripts for the user.\nExplain each step before you run it.\nNever delete files without asking.\n"
               "Prefer the tools the system already has.\nStop when a command fails.";
        editor->refresh();
        QApplication::processEvents();
        EXPECT_GT(editor->measuredHeight(), minimum);
        save(window, "auto-sizing-editor-grown", scheme);
    }
}

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, PromptRowsWithModelsAndKeycaps) {
    // The override in the second prompt below names this entry by its id, "fast".
    const std::vector<keelbase::AIModelReference> models = {{"fast", "lab/Fast 3", "lab"}};
    keelbase::TranscriptionPrompt plain;
    plain.displayName = "Fix grammar";
    // A copy of the plain prompt, so the rows differ in name, model and shortcut and in nothing
    // else.
    keelbase::TranscriptionPrompt full = plain;
    full.displayName = "Make it formal";
    full.modelOverrideID = "fast";
    // The general flags name shift once while the sided flags name both shift keys, so the row has
    // to deal with a shortcut that uses the left and the right one.
    full.keyboardShortcut = keyvarn::ShortcutKey{40, keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::shift,
                                                 keyvarn::SidedModifierFlags::rightCommand | keyvarn::SidedModifierFlags::leftShift |
                                                     keyvarn::SidedModifierFlags::rightShift};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        QWidget window;
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        // No side margins, so a row spans the window's full 420 points and the insets below can be
        // counted from its edges.
        column->setContentsMargins(0, 8, 0, 8);
        auto* first = new PromptRowView(PromptRowModel(plain, models));
        auto* second = new PromptRowView(PromptRowModel(full, models));
        column->addWidget(first);
        column->addWidget(second);
        window.resize(420, 100);
        window.show();
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        // The insets leave the strip from x = 16 to 420 - 200 = 220, which holds the name and
        // stays clear of the right end of the row.
        EXPECT_GE(platform::ui::testing::drawnContrast(shot, first->geometry().adjusted(16, 8, -200, -8)), 4.5) << "the name";
        // Starting at 110 skips the name, so the strip from 110 to 220 measures the model text by
        // itself. A longer name or another font could push the name into it.
        EXPECT_GE(platform::ui::testing::drawnContrast(shot, second->geometry().adjusted(110, 8, -200, -8)), 4.5) << "the model";
        save(window, "prompt-rows", scheme);
    }
}

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, TheRulesPopover) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        keelbase::SonatraSettings settings;
        // Two rules are off and the rest have no entry, which reads as on, so the picture shows
        // checked and unchecked boxes together.
        settings.autocorrectRules = {{"space-dash", false}, {"spellcheck", false}};
        AutocorrectConfigPopoverView popover(platform::ui::Binding<keelbase::SonatraSettings>::over(settings));
        platform::ui::FormwellStyle::applyColorScheme(popover, scheme);
        popover.show();
        QApplication::processEvents();
        // Nothing is exempted here: each measured text must reach 4.5:1.
        for (const auto& text : platform::ui::testing::measureTexts(popover)) EXPECT_GE(text.contrast, 4.5) << text.text;
        save(popover, "autocorrect-rules-popover", scheme);
    }
}

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, TheTestResultClassesAndAnErrorWithItsDetails) {
    using testing::AsyncScript;
    // This test uses a harness of its own, so its scripted answers stay out of the fixture's
    // model.
    testing::FakeModelHarness harness;
    // `name` serves both as the trace label and as the name of the saved picture.
    struct Shot {
        const char* name;
        AsyncScript<std::string> answer;
    };
    // The answers cover a plain sentence, a JSON array of strings, a JSON object and a failure
    // with two detail lines.
    const Shot shots[] = {
        {"test-result-plain", AsyncScript<std::string>::succeeding("Let's meet tomorrow at ten.")},
        {"test-result-choices", AsyncScript<std::string>::succeeding(R"(["Let's meet tomorrow at ten.", "See you at ten tomorrow.", "Tomorrow, ten o'clock?"])")},
        {"test-result-raw", AsyncScript<std::string>::succeeding("{\n  \"text\": \"Let's meet\",\n  \"tone\": \"casual\"\n}")},
        {"test-result-error", AsyncScript<std::string>::failing("The provider refused the request.", {"HTTP 401", "invalid API key"})},
    };
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(shot.name);
            // Set before the run, which takes its answer from here. The script is copied from the
            // table, so the dark pass starts with the same answer as the light one.
            harness.model().scripts.testPrompt = shot.answer;
            // The three callbacks do nothing, as the test looks at the result view and neither
            // saves nor closes the editor.
            PromptEditSubPageModel editor(harness.model(), {}, true, {}, {[](const auto&) {}, [] {}, [](const auto&) {}});
            QWidget window;
            platform::ui::FormwellStyle::applyColorScheme(window, scheme);
            auto* column = new QVBoxLayout(&window);
            auto* view = new PromptTestResultView(editor);
            column->addWidget(view);
            column->addStretch();
            window.resize(420, 260);
            window.show();
            // The input goes in before the run. The event pass after it gives the answer time to
            // arrive and the view time to rebuild.
            editor.setTestInput("lets meet tmrw at 10");
            editor.runTest();
            platform::testing::processEvents();
            // The button is null when the view offers no details, so the click is made just where
            // there is something to open.
            if (view->detailButton()) {
                QTest::mouseClick(view->detailButton(), Qt::LeftButton);
                platform::testing::processEvents();
                EXPECT_TRUE(editor.showErrorDetails());
            }
            // Measured after the click, so opened error details are held to the same contrast as
            // the message.
            for (const auto& text : platform::ui::testing::measureTexts(window)) EXPECT_GE(text.contrast, 4.5) << text.text;
            save(window, shot.name, scheme);
        }
    }
}

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, ThePageWithPromptsInEverySectionAndTheRulesPopoverOpen) {
    const std::vector<keelbase::AIModelReference> models = {{"fast", "lab/Fast 3", "lab"}};
    // Starts from the model's current settings and replaces the fields the picture depends on.
    auto settings = harness_.model().sonatraSettings();
    settings.prompts = keelbase::SonatraDefaults::builtInPrompts();
    keelbase::TranscriptionPrompt formal;
    formal.id = "custom-formal";
    formal.displayName = "Formal";
    formal.mode = keelbase::TranscriptionPromptMode::rewrite;
    formal.modelOverrideID = "fast";
    formal.keyboardShortcut = keyvarn::ShortcutKey{40, keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::shift,
                                                   keyvarn::SidedModifierFlags::rightCommand | keyvarn::SidedModifierFlags::leftShift};
    // Copied from the rewrite prompt, so it keeps the model override. The shortcut is cleared
    // below so that the two prompts do not share one.
    keelbase::TranscriptionPrompt german = formal;
    german.id = "custom-german";
    german.displayName = "Into German";
    german.mode = keelbase::TranscriptionPromptMode::translation;
    german.keyboardShortcut.reset();
    settings.prompts.push_back(formal);
    settings.prompts.push_back(german);
    // The rules popover is shown further down, and the page closes it when autocorrection goes
    // off.
    settings.autocorrectEnabled = true;
    settings.autocorrectRules = {{"spellcheck", false}};
    settings.defaultPromptModel = models[0];
    // Stored before a page is built, so the first layout already has the prompts.
    harness_.model().setSonatraSettings(settings);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        // A new flag for each scheme, so the popover starts closed and the click on the gear has
        // to open it.
        bool presented = false;
        QWidget window;
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* page = new PolishSettingsPage(harness_.model(), platform::ui::Binding<bool>::over(presented), models, {}, harness_.defaults(),
                                            sources());
        column->addWidget(page);
        window.resize(720, 1300);
        window.show();
        platform::testing::processEvents();
        // Asserts that each section has a row, so the contrast check below does not pass on empty
        // sections.
        for (const auto mode : {keelbase::TranscriptionPromptMode::transcription, keelbase::TranscriptionPromptMode::translation,
                                keelbase::TranscriptionPromptMode::rewrite})
            EXPECT_FALSE(page->promptSection(mode)->rows().empty());
        // The page is measured before the popover opens; the popover is measured and saved
        // separately afterwards.
        expectReadable(window);
        QTest::mouseClick(page->optionsSection()->gearButton(), Qt::LeftButton);
        platform::testing::processEvents();
        // Stops the test here when there is no popover, because the lines below dereference it.
        ASSERT_NE(page->optionsSection()->popover(), nullptr);
        EXPECT_TRUE(page->optionsSection()->popover()->isVisible());
        expectReadable(*page->optionsSection()->popover());
        save(window, "polish-page", scheme);
        save(*page->optionsSection()->popover(), "polish-page-rules-popover", scheme);
    }
}

MIRELUNE_X_SERVER_TEST_F(PolishScreenshotIntegrationTest, PolishPageOnXServer, TheEditorNewAndExisting) {
    // Two models from the same provider; the existing prompt picks the second, so its selection
    // differs from the first entry of the list.
    const std::vector<keelbase::AIModelReference> models = {{"fast", "Fast 3", "lab"}, {"deep", "Deep", "lab"}};
    keelbase::TranscriptionPrompt existing;
    existing.id = "custom-formal";
    existing.displayName = "Formal";
    // Two lines of text, fewer than the three that the editor's minimum height holds.
    existing.body = "Rewrite the text in a formal register.\nKeep the meaning and the language.";
    existing.mode = keelbase::TranscriptionPromptMode::rewrite;
    existing.providerOverrideID = "lab";
    existing.modelOverrideID = "deep";
    existing.keyboardShortcut = keyvarn::ShortcutKey{40, keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::option,
                                                     keyvarn::SidedModifierFlags::rightCommand | keyvarn::SidedModifierFlags::leftOption};
    // Has a name and a mode but no body, like a prompt that was just added.
    keelbase::TranscriptionPrompt fresh;
    fresh.id = "custom-new-rewrite";
    fresh.displayName = "New Rewrite";
    fresh.mode = keelbase::TranscriptionPromptMode::rewrite;
    // `isNew` is passed to the editor and also decides below whether the name is edited and
    // whether Save is exempt.
    struct Shot {
        const char* name;
        keelbase::TranscriptionPrompt prompt;
        bool isNew;
    };
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& shot : {Shot{"prompt-editor-new", fresh, true}, Shot{"prompt-editor-existing", existing, false}}) {
            SCOPED_TRACE(shot.name);
            QWidget window;
            platform::ui::FormwellStyle::applyColorScheme(window, scheme);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            // The callbacks are empty, so an action that saves or closes would leave the window as
            // it is.
            auto* editor = new PromptEditSubPage(harness_.model(), shot.prompt, shot.isNew, models,
                                                 {[](const auto&) {}, [] {}, [](const auto&) {}}, sources());
            column->addWidget(editor);
            window.resize(640, 1100);
            window.show();
            platform::testing::processEvents();
            // Gives the existing prompt an unsaved change, so the picture shows an edited draft.
            if (!shot.isNew) {
                editor->nameField()->setText("Formal, shorter");
                // QLineEdit::setText() emits textChanged but not textEdited, so the model is given
                // the same name directly and the result does not depend on which signal the field
                // uses.
                editor->editor().setDisplayName("Formal, shorter");
                platform::testing::processEvents();
            }
            // For the new prompt "Save" counts as disabled and its contrast is not checked. For
            // the edited one the set is empty, so the button must be readable.
            expectReadable(window, shot.isNew ? std::set<std::string>{"Save"} : std::set<std::string>{});
            save(window, shot.name, scheme);
        }
    }
}

}  // namespace
}  // namespace sonatrasettings
