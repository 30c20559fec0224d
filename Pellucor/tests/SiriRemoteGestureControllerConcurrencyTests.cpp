#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using pellucor::testing::GestureFixture;
using platform::testing::RecordingSyntheticInput;

TEST(SiriRemoteGestureControllerConcurrencyTest, TouchesButtonsAndTimersFromTheirOwnThreads) {
    GestureFixture fixture;
    std::atomic<bool> done = false;
    std::thread touches([&] {
        for (int frame = 0; !done; ++frame) {
            const float x = 0.3f + 0.001f * static_cast<float>(frame % 200);
            if (frame % 50 == 0) fixture.touches({});
            fixture.touches(frame % 70 < 10 ? std::vector<std::pair<float, float>>{{x, 0.5f}, {x + 0.2f, 0.5f}}
                                            : std::vector<std::pair<float, float>>{{x, 0.5f}});
        }
    });
    std::thread buttons([&] {
        for (int round = 0; round < 400; ++round) {
            const auto phase = round % 2 ? pellucor::RemoteButtonPhase::released : pellucor::RemoteButtonPhase::pressed;
            fixture.controller.handleButton(keelbase::RemoteCommand::select, phase);
            if (round % 37 == 0) fixture.controller.resetButtonState();
            std::this_thread::yield();
        }
    });
    for (int step = 0; step < 400; ++step) fixture.scheduler.advance(platform::Duration{0.4});
    buttons.join();
    done = true;
    touches.join();
    fixture.controller.resetButtonState();

    int held = 0;
    for (const auto& event : fixture.input->events()) {
        const auto* mouse = std::get_if<RecordingSyntheticInput::MouseEvent>(&event);
        if (!mouse) continue;
        if (mouse->type == platform::MouseEventType::leftMouseDown) {
            ASSERT_EQ(held++, 0) << "a second button-down";
        } else if (mouse->type == platform::MouseEventType::leftMouseUp) {
            ASSERT_EQ(held--, 1) << "a button-up without a down";
        }
    }
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(fixture.controller.isDragging());
}

}  // namespace
