#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <benchmark/benchmark.h>

namespace {

// One moving frame of the touch surface while the keyboard shows: the focus moves, a key is
// chosen under it and the glow's fade starts again. The finger sweeps back and forth across the
// keys, so the highlight changes now and then, as it does under a real finger.
void BM_HandleKeyboardTouchFrame(benchmark::State& state) {
    mirelunefeature::testing::DashboardHarness harness;
    harness.environment().makeKeyboardWindow = nullptr;  // the panel plays no part in a frame
    mirelunefeature::MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    dashboard.set_isKeyboardAnimationsEnabled(false);
    dashboard.activateTappelin();
    dashboard.set_keyboardTrackpadSpeed(1.0);
    dashboard.handleKeyboardTouches({{1, 0.5f, 0.5f, 0}});
    float x = 0.5f, step = 0.004f;
    std::int64_t count = 0;
    for (auto _ : state) {
        x += step;
        if (x > 0.9f || x < 0.1f) step = -step;
        dashboard.handleKeyboardTouches({{1, x, 0.5f, 0}});
        if (++count % 4096 == 0) {
            state.PauseTiming();
            harness.settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HandleKeyboardTouchFrame);

}  // namespace
