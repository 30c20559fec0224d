/*
 * Checks how X input becomes TapEvents, on three levels. RawInputTranslator is driven directly
 * with X key codes and buttons, the simulated taps are checked on their own, and the integration
 * fixture sends input to a private X server. There a tap's callback appends to `events` while
 * `drive` pumps the event loop, and the tests compare what has gathered. The fixture also replaces
 * the current modifier key state with one that holds no keys, and clears it in TearDown.
 */
#include <platform/EventTap.h>
#include <platform/HardwareKeyMonitor.h>
#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/testing/Testing.h>

#include "linux/x11/RawInputTranslator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using platform::TapEvent;
using Flags = platform::KeyCodes::Flags;

// Key and button releases are left out, so in the integration tests a typed key or a click counts
// as one event, while a modifier counts twice, once down and once up.
constexpr std::uint64_t keyMask = platform::EventTap::maskBit(TapEvent::keyDown) | platform::EventTap::maskBit(TapEvent::flagsChanged) |
                                  platform::EventTap::maskBit(TapEvent::otherMouseDown);

TapEvent keyDown(std::uint16_t keyCode, std::uint64_t flags) { return {.type = TapEvent::keyDown, .keyCode = keyCode, .flags = flags}; }
TapEvent keyUp(std::uint16_t keyCode, std::uint64_t flags) { return {.type = TapEvent::keyUp, .keyCode = keyCode, .flags = flags}; }
TapEvent flagsChanged(std::uint16_t keyCode, std::uint64_t flags) {
    return {.type = TapEvent::flagsChanged, .keyCode = keyCode, .flags = flags};
}

// X key codes of the evdev keys + 8.
constexpr std::uint32_t xLeftCtrl = 37, xLeftShift = 50, xRightShift = 62, xLeftAlt = 64, xRightAlt = 108, xLeftSuper = 133,
                        xRightSuper = 134, xRightCtrl = 105, xCapsLock = 66, xK = 45, xEscape = 9, xF1 = 67, xKeypad1 = 87,
                        xLeftArrow = 113;

}  // namespace

TEST(RawInputTranslatorTest, KeysBecomeKeyDownsAndFlagChangesWithSides) {
    struct Step {
        std::uint32_t xKeycode;
        bool pressed;
        std::optional<TapEvent> event;
    };
    // The steps run through one translator, so each builds on the keys still held. The flags show
    // the state after the change: Left Shift pressed under Left Control carries both, and its
    // release carries Control alone. A flagsChanged event has no direction of its own; only the
    // flags tell a press from a release.
    const Step steps[] = {
        {xLeftCtrl, true, flagsChanged(59, Flags::control | Flags::deviceLeftControl)},
        {xLeftShift, true, flagsChanged(56, Flags::control | Flags::shift | Flags::deviceLeftControl | Flags::deviceLeftShift)},
        {xK, true, keyDown(40, Flags::control | Flags::shift | Flags::deviceLeftControl | Flags::deviceLeftShift)},
        {xK, false, keyUp(40, Flags::control | Flags::shift | Flags::deviceLeftControl | Flags::deviceLeftShift)},
        {xLeftShift, false, flagsChanged(56, Flags::control | Flags::deviceLeftControl)},
        {xLeftCtrl, false, flagsChanged(59, 0)},
        {xRightShift, true, flagsChanged(60, Flags::shift | Flags::deviceRightShift)},
        {xRightShift, false, flagsChanged(60, 0)},
        {xRightCtrl, true, flagsChanged(62, Flags::control | Flags::deviceRightControl)},
        {xRightCtrl, false, flagsChanged(62, 0)},
        {xLeftAlt, true, flagsChanged(58, Flags::option | Flags::deviceLeftOption)},
        {xLeftAlt, false, flagsChanged(58, 0)},
        // AltGr is the right option key.
        {xRightAlt, true, flagsChanged(61, Flags::option | Flags::deviceRightOption)},
        {xRightAlt, false, flagsChanged(61, 0)},
        {xLeftSuper, true, flagsChanged(55, Flags::command | Flags::deviceLeftCommand)},
        {xLeftSuper, false, flagsChanged(55, 0)},
        {xRightSuper, true, flagsChanged(54, Flags::command | Flags::deviceRightCommand)},
        {xRightSuper, false, flagsChanged(54, 0)},
        // Caps Lock counts by the server's lock state, never as a held key.
        {xCapsLock, true, flagsChanged(57, 0)},
        {xCapsLock, false, flagsChanged(57, 0)},
        {xEscape, true, keyDown(53, 0)},
        {xF1, true, keyDown(122, 0)},
        {xKeypad1, true, keyDown(83, Flags::numericPad)},
        {xLeftArrow, true, keyDown(123, Flags::numericPad)},
        // Below the X key code range and keys without a macOS code give nothing.
        {3, true, std::nullopt},
        {8 + 148, true, std::nullopt},
    };
    platform::linux_backend::RawInputTranslator translator;
    for (const Step& step : steps)
        EXPECT_EQ(translator.key(step.xKeycode, step.pressed, false), step.event) << step.xKeycode << (step.pressed ? " down" : " up");
}

TEST(RawInputTranslatorTest, SeededModifiersRepeatsAndTheLockState) {
    // Seeded with key code 55, the left command key, as already held, so the first key carries its
    // flags without a press having been seen.
    platform::linux_backend::RawInputTranslator translator({55});
    const std::uint64_t command = Flags::command | Flags::deviceLeftCommand;
    EXPECT_EQ(translator.key(xK, true, false), keyDown(40, command));
    auto repeat = keyDown(40, command);
    repeat.isAutoRepeat = true;
    EXPECT_EQ(translator.key(xK, true, true), repeat) << "the device says it repeats";
    EXPECT_EQ(translator.key(xK, true, false), repeat) << "a press of a key that is down repeats it";
    // The release ends the run of repeats; the next press is a plain key down again.
    EXPECT_EQ(translator.key(xK, false, false), keyUp(40, command));
    EXPECT_EQ(translator.key(xK, true, false), keyDown(40, command)) << "released, it presses anew";
    // A held modifier's repeats are no changes, whether the device marks them or not.
    EXPECT_EQ(translator.key(xLeftSuper, true, true), std::nullopt);
    EXPECT_EQ(translator.key(xLeftSuper, true, false), std::nullopt);

    // The lock state comes from outside the key stream and is added to the flags of later keys and
    // buttons alike.
    translator.setCapsLockOn(true);
    EXPECT_EQ(translator.key(xEscape, true, false), keyDown(53, command | Flags::capsLock));
    EXPECT_EQ(translator.button(2, true), (TapEvent{.type = TapEvent::otherMouseDown, .buttonNumber = 2, .flags = command | Flags::capsLock}));
}

TEST(RawInputTranslatorTest, ButtonsTakeTheMacNumbers) {
    struct Case {
        std::uint32_t xButton;
        std::optional<std::int64_t> macButton;
    };
    // X buttons 1 and 3 are left and right, and 4 to 7 are scrolling, so they give no event. The
    // middle button stays 2, and from 8 upward the number drops by five: 8 gives 3 and 12 gives 7.
    const Case cases[] = {{1, std::nullopt}, {2, 2},  {3, std::nullopt}, {4, std::nullopt}, {5, std::nullopt}, {6, std::nullopt},
                          {7, std::nullopt}, {8, 3},  {9, 4},            {10, 5},           {12, 7}};
    // Seeded with the left option key held, to show that buttons carry the modifier flags too.
    platform::linux_backend::RawInputTranslator translator({58});
    for (const Case& c : cases) {
        for (const bool pressed : {true, false}) {
            // Stays empty for buttons without a number, whose press and release must both give
            // nothing.
            std::optional<TapEvent> expected;
            if (c.macButton)
                expected = TapEvent{.type = pressed ? TapEvent::otherMouseDown : TapEvent::otherMouseUp,
                                    .buttonNumber = *c.macButton,
                                    .flags = Flags::option | Flags::deviceLeftOption};
            EXPECT_EQ(translator.button(c.xButton, pressed), expected) << c.xButton << (pressed ? " down" : " up");
        }
    }
}

TEST(SimulatedEventTapsTest, RefusesByLocationDeliversByMaskAndRecordsEnables) {
    platform::testing::SimulatedEventTaps taps;
    taps.refusedLocations = {platform::EventTap::Location::hid};
    auto factory = taps.factory();
    std::vector<TapEvent> seen;
    auto callback = [&](const TapEvent& event) {
        seen.push_back(event);
        return platform::EventTap::Verdict::pass;
    };
    // A refused location gives no tap, but the request is still recorded, which makes the count of
    // two further down.
    EXPECT_EQ(factory({platform::EventTap::Location::hid, {}, {}, keyMask}, callback), nullptr);
    auto tap = factory({platform::EventTap::Location::session, {}, {}, platform::EventTap::maskBit(TapEvent::keyDown)}, callback);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(taps.post(keyDown(40, 0)).empty()) << "a tap starts disabled";
    tap->enable(true);
    // The tap is enabled here but asked for key downs only, so the flag change does not reach it.
    EXPECT_EQ(taps.post(flagsChanged(56, Flags::shift)).size(), 0u);
    EXPECT_EQ(taps.post(keyDown(40, 0)).size(), 1u);
    // The notice reaches the callback although the tap's mask holds key downs only, so a tap's
    // owner can learn that it was switched off.
    taps.disableAll(TapEvent::tapDisabledByTimeout);
    EXPECT_FALSE(tap->isEnabled());
    EXPECT_EQ(seen, (std::vector<TapEvent>{keyDown(40, 0), TapEvent{.type = TapEvent::tapDisabledByTimeout}}));
    // Records calls to enable only; being disabled from outside adds no entry.
    EXPECT_EQ(taps.enables(), std::vector<bool>{true});
    EXPECT_EQ(taps.requests().size(), 2u);
    // Destroying the tap is what takes it off the list of live taps.
    tap.reset();
    EXPECT_EQ(taps.liveTapCount(), 0u);
}

namespace {

class X11EventTapIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        // An empty set means no modifier counts as held when a test begins, whatever is pressed on
        // the machine's own keyboard.
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
    }
    void TearDown() override { platform::ModifierKeyState::setCurrent(nullptr); }

    // The callback captures the fixture, so a tap must not outlive the test. Gives nullptr when
    // the tap is refused. The tap still has to be enabled by the caller.
    std::unique_ptr<platform::EventTap> makeTap() {
        return platform::systemEventTapFactory()({platform::EventTap::Location::hid, platform::EventTap::Placement::tailAppend,
                                                  platform::EventTap::Mode::listenOnly, keyMask},
                                                 [this](const TapEvent& event) {
                                                     events.push_back(event);
                                                     return platform::EventTap::Verdict::pass;
                                                 });
    }
    // Runs the command, then pumps the event loop until `count` events came (or the hang guard passed).
    void drive(const std::string& command, std::size_t count) {
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(platform::testing::runCommand(command).exitStatus, 0) << command;
        const auto deadline = std::chrono::steady_clock::now() + platform::testing::hangGuard;
        // Returning does not prove that `count` events came, as the time may have run out, so
        // callers check the size themselves. It is the total in `events`, not the number of new
        // ones.
        while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
            platform::testing::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Members are built before SetUp runs, so the server exists before the application and the
    // taps do.
    platform::testing::PrivateXServer server;
    std::vector<TapEvent> events;
};

}  // namespace

TEST_F(X11EventTapIntegrationTest, RawKeysAndButtonsArriveAsTapEvents) {
    auto tap = makeTap();
    ASSERT_NE(tap, nullptr);
    tap->enable(true);
    // Five events: Control down, Shift down, K down and the two modifier releases. K is therefore
    // at index 2.
    drive("xdotool key ctrl+shift+k", 5);
    const std::uint64_t chord = Flags::control | Flags::shift | Flags::deviceLeftControl | Flags::deviceLeftShift;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[2], keyDown(40, chord));
    events.clear();
    // Four events: Alt down, the clicks of buttons 2 and 8, and Alt up. Buttons 1 and 3 give none,
    // and X button 8 arrives as number 3.
    drive("xdotool keydown alt click 2 click 8 click 1 click 3 keyup alt", 4);
    const std::uint64_t option = Flags::option | Flags::deviceLeftOption;
    std::vector<TapEvent> buttons;
    for (const auto& event : events)
        if (event.type == TapEvent::otherMouseDown) buttons.push_back(event);
    EXPECT_EQ(buttons, (std::vector<TapEvent>{{.type = TapEvent::otherMouseDown, .buttonNumber = 2, .flags = option},
                                               {.type = TapEvent::otherMouseDown, .buttonNumber = 3, .flags = option}}));
}

TEST_F(X11EventTapIntegrationTest, OurTaggedKeysCarryTheirTagForASecond) {
    constexpr std::uint32_t tag = 0x4F52564B;
    platform::testing::ManualScheduler clock;
    // Installed before the input and the tap are made, so the tag's second passes only when the
    // test advances the clock.
    platform::testing::ScopedSharedScheduler sharedClock(clock);
    auto input = platform::makeX11SyntheticInput();
    auto tap = makeTap();
    ASSERT_NE(tap, nullptr);
    tap->enable(true);
    // Posts key 0 down and up, then runs `true`, a command that does nothing, just to pump the
    // loop. The release is outside the mask, so each press adds one event and `count` is the
    // running total: 1, then 2.
    const auto press = [&](std::optional<std::uint32_t> withTag, std::size_t count) {
        platform::KeyEventDetails details;
        details.tag = withTag;
        ASSERT_TRUE(input->postKeyEvent(0, true, 0, details));
        ASSERT_TRUE(input->postKeyEvent(0, false, 0, details));
        drive("true", count);
    };

    // Key 0 tagged, then untagged: only the first carries the tag.
    press(tag, 1);
    press(std::nullopt, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_EQ(events[0].eventSourceUserData, tag);
    EXPECT_EQ(events[1].eventSourceUserData, 0);

    // A tagged key no feed saw is forgotten after a second, so it cannot mark a later one.
    tap.reset();
    platform::KeyEventDetails tagged;
    tagged.tag = tag;
    // No tap is alive at this point, so no feed takes the tagged key.
    ASSERT_TRUE(input->postKeyEvent(0, true, 0, tagged));
    ASSERT_TRUE(input->postKeyEvent(0, false, 0, tagged));
    // Just past the one-second limit. Without this step the tag could still be waiting and mark
    // the untagged key 0 pressed below.
    clock.advance(platform::Duration(1.1));
    events.clear();
    tap = makeTap();
    tap->enable(true);
    press(std::nullopt, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventSourceUserData, 0);
}

TEST_F(X11EventTapIntegrationTest, ActiveTapsAndMissingDisplaysAreRefused) {
    // Key events are the only ones an active tap can take here; the pointer's left button is not among them.
    const std::uint64_t leftButtonDown = platform::EventTap::maskBit(1);
    // The mask mixes key events with the left button, and that one extra bit is enough for the
    // whole request to be refused.
    EXPECT_EQ(platform::systemEventTapFactory()({platform::EventTap::Location::hid, {}, platform::EventTap::Mode::active, keyMask | leftButtonDown},
                                                [](const TapEvent&) { return platform::EventTap::Verdict::pass; }),
              nullptr);
    // Stays unset to the end of the test, so it covers both requests below: a listening tap, and
    // an active one that asks for key events alone and so is refused for the missing display, not
    // for its mask.
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    EXPECT_EQ(makeTap(), nullptr);
    EXPECT_EQ(platform::systemEventTapFactory()({platform::EventTap::Location::session, {}, platform::EventTap::Mode::active,
                                                 platform::EventTap::keyTapMask},
                                                [](const TapEvent&) { return platform::EventTap::Verdict::pass; }),
              nullptr);
}
