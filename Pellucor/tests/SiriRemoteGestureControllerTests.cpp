#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using keelbase::RemoteCommand;
using pellucor::RemoteButtonPhase;
using pellucor::testing::GestureFixture;
using Frame = std::vector<std::pair<float, float>>;

// A finger on the rim, radius 0.4, at `angle` radians.
std::pair<float, float> rim(double angle) {
    return {static_cast<float>(0.5 + 0.4 * std::cos(angle)), static_cast<float>(0.5 + 0.4 * std::sin(angle))};
}

TEST(SiriRemoteGestureControllerTest, TouchGestures) {
    struct Case {
        const char* name;
        double speed;
        std::vector<Frame> frames;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"move", 1, {{{0.5f, 0.5f}}, {{0.5078125f, 0.484375f}}}, {"moved 509.38,418.75"}},
        {"move at speed 2", 2, {{{0.5f, 0.5f}}, {{0.5078125f, 0.484375f}}}, {"moved 518.75,437.50"}},
        {"two-finger scroll",
         1,
         {{{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.25f, 0.53125f}, {0.75f, 0.53125f}}, {{0.265625f, 0.53125f}, {0.765625f, 0.53125f}}},
         {"scroll 6,0", "scroll 0,-3"}},
        {"slow two-finger movement",
         1,
         {{{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.25f, 0.504f}, {0.75f, 0.504f}}, {{0.25f, 0.508f}, {0.75f, 0.508f}}},
         {"scroll 0,0", "scroll 0,0"}},
        {"circular scroll along the rim", 1, {{{0.9f, 0.5f}}, {rim(0.15)}, {rim(0.30)}, {rim(0.355)}}, {"scroll -16,0"}},
        {"the angle wraps at the left edge",
         1,
         {{rim(2.6)}, {rim(2.75)}, {rim(2.9)}, {rim(3.0125)}, {rim(-3.0)}},
         {"scroll -33,0", "scroll -81,0"}},
        {"a rim finger moving inward replays its moves",
         1,
         {{{0.9f, 0.5f}}, {{0.85f, 0.5f}}, {{0.8f, 0.5f}}, {{0.75f, 0.5f}}},
         {"moved 440.00,400.00", "moved 380.00,400.00", "moved 320.00,400.00"}},
        {"circular scroll falls back to the cursor",
         1,
         {{{0.9f, 0.5f}}, {rim(0.15)}, {rim(0.30)}, {{0.7f, 0.5f}}, {{0.7078125f, 0.5f}}},
         {"moved 509.38,400.00"}},
        {"a short tap near the rim", 1, {{{0.9f, 0.5f}}, {{0.89f, 0.5f}}, {}}, {}},
        {"lifting one of two fingers",
         1,
         {{{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.5f, 0.5f}}, {{0.5078125f, 0.5f}}},
         {"moved 509.38,400.00"}},
        {"a third finger is ignored",
         1,
         {{{0.25f, 0.5f}, {0.75f, 0.5f}}, {{0.3f, 0.9f}, {0.7f, 0.9f}, {0.5f, 0.1f}}, {{0.25f, 0.53125f}, {0.75f, 0.53125f}}},
         {"scroll 6,0"}},
        {"the pointer stays inside the displays",
         1,
         {{{0.5f, 0.5f}}, {{1.0f, 0.0f}}, {}, {{0.3f, 0.7f}}, {{0.7f, 0.3f}}},
         {"moved 1100.00,1000.00", "moved 1580.00,1079.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureFixture fixture;
        fixture.controller.setCursorSpeedProvider([speed = c.speed] { return speed; });
        for (const Frame& frame : c.frames) fixture.touches(frame);
        EXPECT_EQ(fixture.log(), c.log);
    }
}

TEST(SiriRemoteGestureControllerTest, SelectButton) {
    using Script = std::function<void(GestureFixture&)>;
    const auto press = [](platform::Point at) {
        return [at](GestureFixture& f) {
            f.input->setPointer(at);
            f.controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
        };
    };
    const Script release = [](GestureFixture& f) { f.controller.handleButton(RemoteCommand::select, RemoteButtonPhase::released); };
    const auto wait = [](double seconds) {
        return [seconds](GestureFixture& f) { f.scheduler.advance(platform::Duration{seconds}); };
    };
    const Script reset = [](GestureFixture& f) { f.controller.resetButtonState(); };
    const Script slide = [](GestureFixture& f) {
        f.touches({{0.5f, 0.5f}});
        f.touches({{0.5078125f, 0.5f}});
    };
    const auto titleBar = GestureFixture::titleBar, content = GestureFixture::content;

    struct Case {
        const char* name;
        std::vector<Script> script;
        std::vector<std::string> log;
        bool locked;
    };
    const Case cases[] = {
        {"click", {press(content), wait(0.2), release}, {"down 500.00,400.00", "up 500.00,400.00"}, false},
        {"drag",
         {press(content), slide, release},
         {"down 500.00,400.00", "dragged 509.38,400.00", "up 509.38,400.00"},
         false},
        {"lock on a title bar",
         {press(titleBar), wait(1.0), release},
         {"started", "down 500.00,110.00", "completed"},
         true},
        {"lock elsewhere", {press(content), wait(1.0), release}, {"down 500.00,400.00"}, true},
        {"released at 0.6 s in a title bar",
         {press(titleBar), wait(0.6), release},
         {"started", "down 500.00,110.00", "cancelled", "up 500.00,110.00"},
         false},
        {"held 3 s stays locked", {press(content), wait(3.5)}, {"down 500.00,400.00"}, true},
        {"the next press ends the lock and its release is swallowed",
         {press(content), wait(1.0), release, press(content), release, wait(5), press(content), release},
         {"down 500.00,400.00", "up 500.00,400.00", "down 500.00,400.00", "up 500.00,400.00"},
         false},
        {"a second press is ignored", {press(content), press(content), release, release},
         {"down 500.00,400.00", "up 500.00,400.00"}, false},
        {"a release without a press", {release}, {}, false},
        {"reset while locked after completing",
         {press(titleBar), wait(1.0), reset},
         {"started", "down 500.00,110.00", "completed", "up 500.00,110.00"},
         false},
        {"reset while charging",
         {press(titleBar), wait(0.5), reset, wait(5)},
         {"started", "down 500.00,110.00", "cancelled", "up 500.00,110.00"},
         false},
        {"reset with nothing down", {reset}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureFixture fixture;
        for (const Script& step : c.script) step(fixture);
        EXPECT_EQ(fixture.log(), c.log);
        EXPECT_EQ(fixture.controller.isDragLocked(), c.locked);
        EXPECT_EQ(fixture.controller.isDragging(), c.locked);
    }
}

TEST(SiriRemoteGestureControllerTest, OtherButtonsAreIgnored) {
    GestureFixture fixture;
    fixture.controller.handleButton(RemoteCommand::playPause, RemoteButtonPhase::pressed);
    fixture.scheduler.advance(platform::Duration{5});
    EXPECT_TRUE(fixture.log().empty());
    EXPECT_EQ(fixture.scheduler.pendingTimerCount(), 0u);
}

TEST(SiriRemoteGestureControllerTest, ADraggedWindowIsKeptOnTheDisplays) {
    GestureFixture fixture;
    const platform::AccessibilityElement window{1};
    fixture.input->setPointer(GestureFixture::content);
    fixture.controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
    // The window is pushed off the right edge while the drag goes on.
    fixture.accessibility->setPosition(window, {1500, 100});
    fixture.touches({{0.5f, 0.5f}});
    fixture.touches({{0.51f, 0.5f}});
    EXPECT_EQ(fixture.accessibility->frame(window)->origin, (platform::Point{1120, 100}));
}

TEST(SiriRemoteGestureControllerTest, TheHooksTakeButtonsAndThePointerPosition) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    auto input = std::make_shared<platform::testing::RecordingSyntheticInput>();
    std::vector<std::pair<platform::MouseEventType, platform::Point>> hooked;
    pellucor::SiriRemoteGestureController controller(
        {input, std::make_shared<platform::testing::ScriptedAccessibility>(),
         std::make_shared<platform::testing::FixedDisplays>(std::vector{platform::Rect{{0, 0}, {1920, 1080}}})},
        [&](platform::MouseEventType type, platform::Point at) { hooked.emplace_back(type, at); },
        [] { return platform::Point{3000, 20}; });
    controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
    controller.handleTouches({{1, 0.5f, 0.5f, 3}});
    controller.handleTouches({{1, 0.5f, 0.6f, 4}});
    controller.handleButton(RemoteCommand::select, RemoteButtonPhase::released);
    using enum platform::MouseEventType;
    EXPECT_EQ(hooked, (std::vector<std::pair<platform::MouseEventType, platform::Point>>{{leftMouseDown, {1919, 20}},
                                                                                         {leftMouseUp, {1919, 20}}}));
    ASSERT_EQ(input->events().size(), 1u);  // the drag, from the provided position
    EXPECT_EQ(pellucor::testing::describe(input->events()[0]), "dragged 1919.00,0.00");
}

TEST(SiriRemoteGestureControllerTest, ATimerFiringAfterTheControllerIsGoneDoesNothing) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    auto input = std::make_shared<platform::testing::RecordingSyntheticInput>();
    {
        pellucor::SiriRemoteGestureController controller(
            {input, std::make_shared<platform::testing::ScriptedAccessibility>(),
             std::make_shared<platform::testing::FixedDisplays>(std::vector<platform::Rect>{})});
        controller.handleButton(RemoteCommand::select, RemoteButtonPhase::pressed);
    }
    scheduler.advance(platform::Duration{5});
    EXPECT_EQ(input->events().size(), 1u);  // the press only
}

}  // namespace
