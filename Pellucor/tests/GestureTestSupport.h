#pragma once

// A gesture controller over the recorder, a scripted window, one 1920 by 1080 display and the
// manual clock; its log merges the posted events and the charge phases in the order they came.
#include <pellucor/SiriRemoteGestureController.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/Testing.h>

#include <base/RawValues.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace pellucor::testing {

inline std::string describe(const platform::testing::RecordingSyntheticInput::Event& event) {
    char text[64];
    if (const auto* scroll = std::get_if<platform::testing::RecordingSyntheticInput::Scroll>(&event)) {
        std::snprintf(text, sizeof text, "scroll %d,%d", scroll->wheel1, scroll->wheel2);
        return text;
    }
    const auto& mouse = std::get<platform::testing::RecordingSyntheticInput::MouseEvent>(event);
    const char* names[] = {"", "down", "up", "", "", "moved", "dragged"};
    std::snprintf(text, sizeof text, "%s %.2f,%.2f", names[static_cast<int>(mouse.type)], mouse.location.x,
                  mouse.location.y);
    return text;
}

struct GestureFixture {
    static constexpr platform::Rect window{{100, 100}, {800, 600}};  // a 40-point title-bar band
    static constexpr platform::Point titleBar{500, 110};
    static constexpr platform::Point content{500, 400};

    GestureFixture() {
        accessibility->addWindow(window);
        controller.setOnDragLockChargePhase([this](keelbase::DragLockChargePhase phase) {
            std::lock_guard lock(mutex);
            phases.emplace_back(input->events().size(), std::string(base::rawValue(phase)));
        });
    }

    // Posted events and charge phases in order.
    std::vector<std::string> log() {
        std::lock_guard lock(mutex);
        std::vector<std::string> merged;
        const auto events = input->events();
        auto phase = phases.begin();
        for (std::size_t index = 0; index <= events.size(); ++index) {
            for (; phase != phases.end() && phase->first == index; ++phase) merged.push_back(phase->second);
            if (index < events.size()) merged.push_back(describe(events[index]));
        }
        return merged;
    }

    void touches(std::vector<std::pair<float, float>> positions) {
        std::vector<keelbase::SiriRemoteTouchPoint> frame;
        for (const auto& [x, y] : positions) frame.push_back({static_cast<std::int32_t>(frame.size()), x, y, 4});
        controller.handleTouches(frame);
    }

    bool applicationExists = (platform::testing::ensureApplication(), true);  // before the controller's queue
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped{scheduler};
    std::shared_ptr<platform::testing::RecordingSyntheticInput> input =
        std::make_shared<platform::testing::RecordingSyntheticInput>(content);
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility =
        std::make_shared<platform::testing::ScriptedAccessibility>();
    std::mutex mutex;
    std::vector<std::pair<std::size_t, std::string>> phases;
    SiriRemoteGestureController controller{
        {input, accessibility, std::make_shared<platform::testing::FixedDisplays>(std::vector{platform::Rect{{0, 0}, {1920, 1080}}})}};
};

}  // namespace pellucor::testing
