/*
 * Lets three threads route select clicks while the main thread keeps switching the keyboard and
 * the recording state, so that a race between them can show. When the threads are done, the state
 * is put back to idle and a last click shows that routing still works.
 */
#include "DashboardTestSupport.h"

#include <atomic>
#include <thread>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;

TEST(DashboardRoutingConcurrencyTest, SelectRoutingFromThreeThreadsWhileTheMainThreadFlipsBothMirrors) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    const std::vector<PellucorEvent> click{PellucorEvent::button(RemoteCommand::select, RemoteButtonPhase::pressed),
                                           PellucorEvent::button(RemoteCommand::select, RemoteButtonPhase::released)};
    constexpr int rounds = 300;
    // Each thread counts itself out when it finishes, so the main thread keeps flipping as long as
    // one of them is still routing.
    std::atomic<int> running{3};
    std::vector<std::thread> deliverers;
    for (int index = 0; index < 3; ++index) {
        deliverers.emplace_back([&] {
            for (int round = 0; round < rounds; ++round) dashboard.routeSelectGestureEvents(click);
            --running;
        });
    }
    const keelbase::SonatraExecutionState recording{keelbase::VoiceCaptureStage::recording(base::UUID::random(),
                                                                                        keelbase::VoiceCapturePurpose::transcription())};
    for (bool on = true; running > 0; on = !on) {
        dashboard.setTappelinActive(on);
        dashboard.set_sonatraExecutionState(on ? recording : keelbase::SonatraExecutionState::idle());
    }
    // The threads use locals of this test by reference and add to the recorded events, so they
    // must have ended before the events are read.
    for (auto& deliverer : deliverers) deliverer.join();

    std::size_t downs = 0;
    for (const auto& event : harness.input->events()) {
        const auto* mouse = std::get_if<platform::testing::RecordingSyntheticInput::MouseEvent>(&event);
        if (mouse && mouse->type == platform::MouseEventType::leftMouseDown) ++downs;
    }
    // How many clicks are held back depends on timing, so only the upper bound is fixed: 3 × 300 =
    // 900, one press for each click routed.
    EXPECT_LE(downs, std::size_t{3 * rounds});

    dashboard.setTappelinActive(false);
    dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    harness.input->clear();
    dashboard.routeSelectGestureEvents(click);
    // With neither state in the way, one click is exactly a button down and a button up.
    EXPECT_EQ(harness.input->events().size(), 2u);
}

}  // namespace
}  // namespace mirelunefeature
