/*
 * Measures what one dictation costs in allocations, retained heap and window repaints, depending
 * on which windows are open. The C allocation functions are replaced with counting ones, and event
 * filters count the repaints of each window. A run fills the history, opens its windows and lets
 * them settle before it takes the starting figures, so setup is left out. It then replays
 * dictations and divides the totals by the iteration count.
 */
#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunefeature/testing/DictationChanges.h>
#include <mirelunesettings/SettingsSection.h>
#include <mirelunesettings/SettingsView.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>

// Every allocation of the process, Qt's own included, counted on its way to the C library.
extern "C" {
// These are glibc's own entry points. The replacements below must forward to them, since calling
// malloc from malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
// Initialised at compile time, so it is ready for allocations made before any constructor has run.
// It may not become a type that allocates, because malloc itself updates it.
std::atomic<std::int64_t> allocationCount{0};
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    // A realloc counts as one allocation whether the block moves or grows in place.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}

namespace {

using mirelunefeature::testing::DashboardHarness;

// The values travel through the benchmark's integer arguments and are cast back, and each one
// opens what the one before it does and more.
enum class Open { nothing, debugger, settingsAndDebugger };

// The times a window is drawn again, whatever in it asked.
class Repaints final : public QObject {
public:
    // The window is held by reference and must outlive this object, whose destructor takes the
    // filter off again.
    explicit Repaints(QWidget& window) : window_(window) { window_.installEventFilter(this); }
    ~Repaints() override { window_.removeEventFilter(this); }
    std::int64_t count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt gathers the pending updates of a window into one UpdateRequest, so several widgets
        // changed together count as one repaint.
        if (event->type() == QEvent::UpdateRequest) ++count_;
        // Returning false lets the event go on to the window; true would swallow it and stop the
        // drawing.
        return false;
    }

private:
    QWidget& window_;
    std::int64_t count_ = 0;
};

// The recognition debugger, and the settings window on one section (the History page with the
// rows of 30 earlier dictations, or another) beside it, over the dashboard's settings model, as a
// person leaves them open while dictating.
struct OpenWindows {
    OpenWindows(DashboardHarness& harness, Open open, mirelunesettings::SettingsSection section) : harness(harness) {
        // The history is filled even when no window opens, so every configuration starts from the
        // same dashboard state.
        for (std::size_t i = 0; i < 30; ++i) mirelunefeature::testing::playDictationChanges(harness, i, 2);
        if (open == Open::nothing) return;
        debugger = std::make_unique<sonatrasettings::SonatraDebuggerView>(model, pasteboard, harness.scheduler);
        debugger->show();
        settle();
        if (open == Open::debugger) return;
        mirelunesettings::SettingsEnvironment environment;
        // The environment takes raw pointers into the harness, which therefore has to outlive the
        // windows.
        environment.defaults = harness.defaults.get();
        environment.bindings = harness.bindings.get();
        environment.applications = [] { return std::vector<padquillsettings::InstalledApp>{}; };
        environment.keys = {harness.eventTaps.factory(), keyboards.factory(), harness.accessibility, harness.defaults.get()};
        settings = std::make_unique<mirelunesettings::SettingsView>(mirelunesettings::SettingsModels{model, model, harness.dashboard().tappelinModel(), model},
                                                                    std::nullopt, nullptr, environment);
        settings->viewModel().select(section);
        settings->resize(980, 700);
        settings->show();
        settle();
    }
    void settle() {
        // The scheduler's clock moves only by hand, so work due within half a second runs here
        // without real waiting.
        harness.scheduler.advance(platform::Duration{0.5});
        harness.settle();
        // Widgets given to deleteLater are freed only when this event is delivered, which ordinary
        // event processing outside an event loop does not do. Without it they would count as heap
        // growth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DashboardHarness& harness;
    // The model, keyboards and pasteboard are declared before the views that use them, so they are
    // destroyed after them.
    mirelunefeature::DashboardSettingsModel model{harness.dashboard()};
    platform::testing::ScriptedHardwareKeys keyboards;
    platform::testing::InMemoryPasteboard pasteboard;
    std::unique_ptr<mirelunesettings::SettingsView> settings;
    std::unique_ptr<sonatrasettings::SonatraDebuggerView> debugger;
};

// One dictation's dashboard changes (150 capture snapshots, the stage changes, the history
// entry): the allocations it makes, what the heap keeps of it and the times each open window is
// drawn again, with nothing open, with the debugger open, and with the settings window on each
// section beside it.
void BM_DictationWithSettingsWindowsOpen(benchmark::State& state) {
    // Qt needs its application object before the first widget is created.
    platform::ui::testing::ensureWidgetApplication();
    DashboardHarness harness;
    const auto section = mirelunesettings::SettingsSections::allCases()[static_cast<std::size_t>(state.range(1))];
    OpenWindows windows(harness, static_cast<Open>(state.range(0)), section);
    // Declared after the windows, so the filters are removed while the windows still exist.
    std::optional<Repaints> settingsRepaints, debuggerRepaints;
    if (windows.settings) settingsRepaints.emplace(*windows.settings);
    if (windows.debugger) debuggerRepaints.emplace(*windows.debugger);
    // Starts clear of the indices 0 to 29 used for the history; with 20 iterations it runs from
    // 100 to 119.
    std::size_t index = 100;
    const std::int64_t allocationsBefore = allocationCount.load();
    // uordblks is the number of bytes in use in the heap, so the later difference is what the
    // dictations kept, not what they allocated and freed.
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (auto _ : state) {
        mirelunefeature::testing::playDictationChanges(harness, index++);
        windows.settle();
    }
    const double dictations = static_cast<double>(state.iterations());
    state.SetLabel(state.range(0) == static_cast<int>(Open::settingsAndDebugger) ? mirelunesettings::SettingsAnalyticsScreen{section}.screenName() : "");
    state.counters["allocations/dictation"] = static_cast<double>(allocationCount.load() - allocationsBefore) / dictations;
    // Both figures become doubles before the subtraction, because an unsigned difference would
    // wrap if the heap had shrunk.
    state.counters["heap growth/dictation"] = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore)) / dictations;
    if (settingsRepaints) state.counters["settings repaints/dictation"] = static_cast<double>(settingsRepaints->count()) / dictations;
    if (debuggerRepaints) state.counters["debugger repaints/dictation"] = static_cast<double>(debuggerRepaints->count()) / dictations;
}

// The section matters only when the settings window opens, so the first two configurations pass 0
// and the third runs once per section.
void openings(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({static_cast<int>(Open::nothing), 0});
    benchmark->Args({static_cast<int>(Open::debugger), 0});
    for (std::size_t section = 0; section < mirelunesettings::SettingsSections::allCases().size(); ++section)
        benchmark->Args({static_cast<int>(Open::settingsAndDebugger), static_cast<std::int64_t>(section)});
}
// A fixed iteration count makes the history grow equally in each configuration, so the figures per
// dictation can be compared.
BENCHMARK(BM_DictationWithSettingsWindowsOpen)->ArgNames({"open", "section"})->Apply(openings)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
