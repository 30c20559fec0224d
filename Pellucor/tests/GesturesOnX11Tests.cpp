#include <pellucor/DragWindowBoundsClamper.h>
#include <pellucor/SiriRemoteGestureController.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/RawValues.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using keelbase::RemoteCommand;
using pellucor::RemoteButtonPhase;

// The real X11 backends on a private 1920 by 1080 server, openbox managing a test window.
class GesturesOnX11IntegrationTest : public ::testing::Test {
protected:
    GesturesOnX11IntegrationTest() { platform::testing::ensureApplication(); }

    std::optional<platform::Rect> windowFrame() {
        auto position = accessibility->position(window);
        auto size = accessibility->size(window);
        if (!position || !size) return std::nullopt;
        return platform::Rect{*position, *size};
    }

    platform::testing::PrivateXServer server{"1920x1080x24", true};
    platform::AccessibilityElement window{server.openWindow(300, 200, 400, 300)};
    std::shared_ptr<platform::Accessibility> accessibility = platform::makeX11Accessibility();
    std::shared_ptr<platform::SyntheticInput> input = platform::makeX11SyntheticInput();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped{scheduler};
};

TEST_F(GesturesOnX11IntegrationTest, ALockedTitleBarDragStaysOnTheDisplay) {
    pellucor::SiriRemoteGestureController controller;
    std::mutex mutex;
    std::vector<std::string> phases;
    controller.setOnDragLockChargePhase([&](keelbase::DragLockChargePhase phase) {
        std::lock_guard lock(mutex);
        phases.emplace_back(base::rawValue(phase));
    });
    const auto frame = windowFrame();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(input->postMouseEvent(platform::MouseEventType::mouseMoved, {frame->minX() + 200, frame->minY() + 5}));

    controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
    scheduler.advance(platform::Duration{1.0});
    EXPECT_TRUE(controller.isDragLocked());
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "completed"}));

    // A finger path far to the right.
    for (int stroke = 0; stroke < 3; ++stroke) {
        controller.handleTouches({{1, 0.3f, 0.5f, 3}});
        controller.handleTouches({{1, 0.7f, 0.5f, 4}});
        controller.handleTouches({{1, 1.0f, 0.5f, 4}});
        controller.handleTouches({});
    }
    const auto location = platform::testing::runCommand("xdotool getmouselocation");
    EXPECT_EQ(location.output.substr(0, 7), "x:1919 ") << location.output;

    controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
    controller.handleButton(RemoteCommand::select, RemoteButtonPhase::released);
    EXPECT_FALSE(controller.isDragging());

    // The window manager applies the drag's last motion on its own time; clamp once it has, when
    // the title bar is where the pointer left it, past the display's right edge.
    const double lastMinX = 1919 - 200;
    EXPECT_TRUE(platform::testing::eventually([&] {
        const auto now = windowFrame();
        return now && now->minX() == lastMinX;
    })) << "the window manager did not settle the dragged window at x " << lastMinX << ": " << ::testing::PrintToString(windowFrame());
    const pellucor::DragWindowBoundsClamper clamper(accessibility, platform::makeX11Displays());
    clamper.clampWindowToScreens(window);
    EXPECT_TRUE(platform::testing::eventually([&] {
        const auto now = windowFrame();
        return now && now->minX() >= 0 && now->maxX() <= 1920 && now->minY() >= 0 && now->maxY() <= 1080;
    })) << "the window's frame is not inside the display";
}

}  // namespace
