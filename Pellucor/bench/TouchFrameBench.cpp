#include <pellucor/SiriRemoteGestureController.h>
#include <pellucor/SiriRemoteMultitouchService.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/SimulatedMultitouchSource.h>
#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

namespace {

// One frame of two moving contacts through the service's frame handler and on into the
// gesture controller, as the dashboard wires them; the log sink drops its lines.
void twoContactFrame(benchmark::State& state) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    auto input = std::make_shared<platform::testing::RecordingSyntheticInput>();
    pellucor::SiriRemoteGestureController controller(
        {input, std::make_shared<platform::testing::ScriptedAccessibility>(),
         std::make_shared<platform::testing::FixedDisplays>(std::vector{platform::Rect{{0, 0}, {1920, 1080}}})});
    pellucor::SiriRemoteMultitouchService service(std::make_shared<platform::testing::SimulatedMultitouchSource>(),
                                                  std::make_shared<platform::testing::ScriptedAccessibility>(),
                                                  [](std::string_view) {});
    service.onTouchesChanged = [&](const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
        controller.handleTouches(touches);
    };
    std::vector<platform::MultitouchContact> frame = {{3, 1, 0.25f, 0.5f}, {3, 2, 0.75f, 0.5f}};
    service.handleFrame(frame);
    for (auto& contact : frame) contact.state = 4;
    float y = 0.5f;
    for (auto _ : state) {
        y = y > 0.9f ? 0.1f : y + 0.001f;
        frame[0].y = frame[1].y = y;
        service.handleFrame(frame);
        if (input->events().size() > 4096) {
            state.PauseTiming();
            input->clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(twoContactFrame);

}  // namespace
