// The model changes with every touch frame, and each change evaluates every key cap again: the
// container's rules and the legend of each cap, here with option on over the German layout (every
// letter and symbol key asks the layout). One evaluation should stay below 0.5 ms.
#include <tappelin/KeyCapLegend.h>
#include <tappelin/TappelinViewModel.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <platform/KeyboardLayout.h>
#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <benchmark/benchmark.h>

namespace {

void allKeyCapsWithTheOptionLayer(benchmark::State& state) {
    // The rules draw nothing: no display is needed, only the application the settings read through.
    static platform::testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScopedKeyboardLayout german(platform::KeyboardLayout::xkb("de"));
    tappelin::testing::FakeTappelinModel model;
    model.script([](auto& s) {
        s.isOptionActive = true;
        s.highlightedKey = tappelin::KeyItem("H", 4, 1);
        s.keyHaloIntensity = {{4, 0.5}};
    });
    tappelin::TappelinViewModel view(model, false, 1);
    for (auto _ : state) {
        std::size_t elements = 0;
        for (auto& placed : view.layout(true))
            for (const auto& cap : placed.container.caps()) elements += tappelin::KeyCapLegend::of(cap.cap).elements.size();
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(allKeyCapsWithTheOptionLayer)->Unit(benchmark::kMicrosecond);

}  // namespace
