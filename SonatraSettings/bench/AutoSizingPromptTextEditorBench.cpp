#include <sonatrasettings/AutoSizingPromptTextEditor.h>

#include <keelbase/automation/AIAutomationConfiguration.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QFont>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The editor lays the whole text out on every keystroke: one measurement of the built-in
// script automation prompt at 400 points wide should stay below 1 ms.
void BM_PromptEditorHeightOfTheScriptAutomationPrompt(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::testing::ensureWidgetApplication();
    QApplication::setFont(QFont("DejaVu Sans"));
    std::string text = keelbase::AIAutomationConfiguration::defaultScriptAutomationPrompt();
    sonatrasettings::AutoSizingPromptTextEditor editor(platform::ui::Binding<std::string>::over(text));
    editor.resize(400, editor.height());
    state.counters["characters"] = static_cast<double>(QString::fromStdString(text).size());
    for (auto _ : state) {
        // A changed document, as after a keystroke, so that the layout is done again.
        editor.document()->markContentsDirty(0, editor.document()->characterCount());
        editor.updateHeight();
        benchmark::DoNotOptimize(editor.measuredHeight());
    }
}
BENCHMARK(BM_PromptEditorHeightOfTheScriptAutomationPrompt)->Unit(benchmark::kMicrosecond);

}  // namespace
