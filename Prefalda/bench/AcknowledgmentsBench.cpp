#include <prefalda/AcknowledgmentsView.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

namespace {

// From the click to the first picture of the window: its content built, laid out at the window's
// size with the first component's licence (the longest), and painted.
void BM_AcknowledgmentsWindowFirstPicture(benchmark::State& state) {
    platform::ui::testing::ensureWidgetApplication();
    for (auto _ : state) {
        prefalda::AcknowledgmentsView view;
        view.resize(550, 450);
        view.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_AcknowledgmentsWindowFirstPicture)->Unit(benchmark::kMillisecond);

}  // namespace
