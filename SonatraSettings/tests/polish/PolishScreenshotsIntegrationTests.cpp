#include <sonatrasettings/AutoSizingPromptTextEditor.h>
#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>
#include <sonatrasettings/polish/PromptRowView.h>
#include <sonatrasettings/polish/PromptTestResultView.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <QPushButton>
#include <QTest>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>

namespace sonatrasettings {
namespace {

using platform::ui::ColorScheme;

class PolishScreenshotIntegrationTest : public ::testing::Test {
protected:
    PolishScreenshotIntegrationTest() {
        platform::ui::testing::ensureWidgetApplication();
        QApplication::setFont(QFont("DejaVu Sans"));
    }

    void save(QWidget& widget, const std::string& name, ColorScheme scheme) {
        QApplication::processEvents();
        const auto file = platform::ui::testing::saveScreenshot(widget, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    platform::testing::PrivateXServer server_{"1280x800x24"};
    platform::testing::ScopedEnvironment qpa_{"QT_QPA_PLATFORM", "xcb"};
};

TEST_F(PolishScreenshotIntegrationTest, TheAutoSizingEditorAtItsMinimumAndGrown) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        std::string text = "Answer in the user's language.";
        QWidget window;
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(12, 12, 12, 12);
        auto* editor = new AutoSizingPromptTextEditor(platform::ui::Binding<std::string>::over(text));
        column->addWidget(editor);
        column->addStretch();
        window.resize(360, 220);
        window.show();
        QApplication::processEvents();
        const double minimum = editor->measuredHeight();
        save(window, "auto-sizing-editor-minimum", scheme);
        EXPECT_GE(platform::ui::testing::drawnContrast(window.grab().toImage(), editor->geometry()), 4.5)
            << "the text on the window's own background";

        text = "You run shell scripts for the user.\nExplain each step before you run it.\nNever delete files without asking.\n"
               "Prefer the tools the system already has.\nStop when a command fails.";
        editor->refresh();
        QApplication::processEvents();
        EXPECT_GT(editor->measuredHeight(), minimum);
        save(window, "auto-sizing-editor-grown", scheme);
    }
}

TEST_F(PolishScreenshotIntegrationTest, PromptRowsWithModelsAndKeycaps) {
    const std::vector<keelbase::AIModelReference> models = {{"fast", "lab/Fast 3", "lab"}};
    keelbase::TranscriptionPrompt plain;
    plain.displayName = "Fix grammar";
    keelbase::TranscriptionPrompt full = plain;
    full.displayName = "Make it formal";
    full.modelOverrideID = "fast";
    full.keyboardShortcut = keyvarn::ShortcutKey{40, keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::shift,
                                                 keyvarn::SidedModifierFlags::rightCommand | keyvarn::SidedModifierFlags::leftShift |
                                                     keyvarn::SidedModifierFlags::rightShift};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        QWidget window;
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 8, 0, 8);
        auto* first = new PromptRowView(PromptRowModel(plain, models));
        auto* second = new PromptRowView(PromptRowModel(full, models));
        column->addWidget(first);
        column->addWidget(second);
        window.resize(420, 100);
        window.show();
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        EXPECT_GE(platform::ui::testing::drawnContrast(shot, first->geometry().adjusted(16, 8, -200, -8)), 4.5) << "the name";
        EXPECT_GE(platform::ui::testing::drawnContrast(shot, second->geometry().adjusted(110, 8, -200, -8)), 4.5) << "the model";
        save(window, "prompt-rows", scheme);
    }
}

TEST_F(PolishScreenshotIntegrationTest, TheRulesPopover) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        keelbase::SonatraSettings settings;
        settings.autocorrectRules = {{"space-dash", false}, {"spellcheck", false}};
        AutocorrectConfigPopoverView popover(platform::ui::Binding<keelbase::SonatraSettings>::over(settings));
        platform::ui::FormwellStyle::applyColorScheme(popover, scheme);
        popover.show();
        QApplication::processEvents();
        for (const auto& text : platform::ui::testing::measureTexts(popover)) EXPECT_GE(text.contrast, 4.5) << text.text;
        save(popover, "autocorrect-rules-popover", scheme);
    }
}

TEST_F(PolishScreenshotIntegrationTest, TheTestResultClassesAndAnErrorWithItsDetails) {
    using testing::AsyncScript;
    testing::FakeModelHarness harness;
    struct Shot {
        const char* name;
        AsyncScript<std::string> answer;
    };
    const Shot shots[] = {
        {"test-result-plain", AsyncScript<std::string>::succeeding("Let's meet tomorrow at ten.")},
        {"test-result-choices", AsyncScript<std::string>::succeeding(R"(["Let's meet tomorrow at ten.", "See you at ten tomorrow.", "Tomorrow, ten o'clock?"])")},
        {"test-result-raw", AsyncScript<std::string>::succeeding("{\n  \"text\": \"Let's meet\",\n  \"tone\": \"casual\"\n}")},
        {"test-result-error", AsyncScript<std::string>::failing("The provider refused the request.", {"HTTP 401", "invalid API key"})},
    };
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(shot.name);
            harness.model().scripts.testPrompt = shot.answer;
            PromptEditSubPageModel editor(harness.model(), {}, true, {}, {[](const auto&) {}, [] {}, [](const auto&) {}});
            QWidget window;
            platform::ui::FormwellStyle::applyColorScheme(window, scheme);
            auto* column = new QVBoxLayout(&window);
            auto* view = new PromptTestResultView(editor);
            column->addWidget(view);
            column->addStretch();
            window.resize(420, 260);
            window.show();
            editor.setTestInput("lets meet tmrw at 10");
            editor.runTest();
            platform::testing::processEvents();
            if (view->detailButton()) {
                QTest::mouseClick(view->detailButton(), Qt::LeftButton);
                platform::testing::processEvents();
                EXPECT_TRUE(editor.showErrorDetails());
            }
            for (const auto& text : platform::ui::testing::measureTexts(window)) EXPECT_GE(text.contrast, 4.5) << text.text;
            save(window, shot.name, scheme);
        }
    }
}

}  // namespace
}  // namespace sonatrasettings
