#include <platform/EventTap.h>
#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/FocusedXterm.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <platform/testing/Xlib.h>

namespace {

using platform::EventTap;
using platform::TapEvent;
using platform::testing::eventually;
using platform::testing::runCommand;
using Flags = platform::KeyCodes::Flags;
using Press = EventTap::DroppablePress;

constexpr std::uint16_t keyR = 15, keyA = 0, keyB = 11, keyT = 17;
constexpr std::uint64_t controlShift = Flags::control | Flags::shift;

// A raw xterm that keeps the focus.
class ShortcutGrabTapIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        xterm_.emplace(platform::testing::FocusedXterm::Line::raw);
    }
    void TearDown() override {
        tap_.reset();
        xterm_.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    // The tap answers drop for what `dropping` says, pass for everything else.
    void makeTap(std::vector<Press> presses, std::function<bool(const TapEvent&)> dropping) {
        tap_ = platform::systemEventTapFactory()({EventTap::Location::session, EventTap::Placement::headInsert, EventTap::Mode::active,
                                                  EventTap::keyTapMask},
                                                 [this, dropping = std::move(dropping)](const TapEvent& event) {
                                                     seen_.push_back(event);
                                                     return dropping(event) ? EventTap::Verdict::drop : EventTap::Verdict::pass;
                                                 });
        ASSERT_NE(tap_, nullptr);
        tap_->enable(true);
        tap_->setDroppablePresses(std::move(presses));
    }

    // What reached the terminal.
    std::string typed() const { return xterm_->typed(); }
    // Pumps the main thread until the terminal shows `text`.
    bool terminalShows(const std::string& text) {
        return eventually([&] {
            platform::testing::processEvents();
            return typed() == text;
        });
    }
    bool callbackSaw(std::uint32_t type, std::uint16_t keyCode, std::size_t times = 1) {
        return eventually([&] {
            platform::testing::processEvents();
            return count(type, keyCode) >= times;
        });
    }
    std::size_t count(std::uint32_t type, std::uint16_t keyCode) const {
        return static_cast<std::size_t>(
            std::count_if(seen_.begin(), seen_.end(), [&](const TapEvent& e) { return e.type == type && e.keyCode == keyCode; }));
    }

    platform::testing::PrivateXServer server_{"1024x768x24", true};
    std::optional<platform::testing::FocusedXterm> xterm_;
    std::unique_ptr<EventTap> tap_;
    std::vector<TapEvent> seen_;
};

bool isControlShiftR(const TapEvent& event) {
    return event.type == TapEvent::keyDown && event.keyCode == keyR && (event.flags & controlShift) == controlShift;
}

}  // namespace

TEST_F(ShortcutGrabTapIntegrationTest, ADroppedChordStaysAwayWhileEverythingElseGoesOn) {
    bool dropping = true;
    makeTap({{Press::Kind::key, keyR, controlShift}}, [&](const TapEvent& event) { return dropping && isControlShiftR(event); });

    runCommand("xdotool key ctrl+shift+r");
    runCommand("xdotool type ab");
    runCommand("xdotool key ctrl+shift+t");
    EXPECT_TRUE(terminalShows("ab^T")) << typed();
    EXPECT_TRUE(callbackSaw(TapEvent::keyUp, keyT));
    EXPECT_EQ(count(TapEvent::keyDown, keyR), 1u) << "each press reaches the callback once";
    EXPECT_EQ(count(TapEvent::keyUp, keyR), 1u);
    EXPECT_EQ(count(TapEvent::keyDown, keyA), 1u);
    EXPECT_EQ(count(TapEvent::keyDown, keyB), 1u);
    EXPECT_EQ(count(TapEvent::keyDown, keyT), 1u) << "an unbound chord is seen and goes on";
    const auto press = std::find_if(seen_.begin(), seen_.end(), isControlShiftR);
    ASSERT_NE(press, seen_.end());
    EXPECT_EQ(press->flags & ~Flags::deviceBits, controlShift);

    // Neither lock hides the chord from its grab; Caps Lock shows in the flags.
    for (const std::string lock : {"Caps_Lock", "Num_Lock"}) {
        runCommand("xdotool key " + lock);
        seen_.clear();
        runCommand("xdotool key ctrl+shift+r");
        ASSERT_TRUE(callbackSaw(TapEvent::keyDown, keyR)) << lock;
        const auto locked = std::find_if(seen_.begin(), seen_.end(), isControlShiftR);
        ASSERT_NE(locked, seen_.end());
        EXPECT_EQ((locked->flags & Flags::capsLock) != 0, lock == "Caps_Lock");
        runCommand("xdotool key " + lock);
    }

    // Passing a grabbed press replays it to the terminal; nothing slipped through before.
    dropping = false;
    runCommand("xdotool key ctrl+shift+r");
    EXPECT_TRUE(terminalShows("ab^T^R")) << typed();
}

// Held past the server's repeat delay, a chord repeats as flagged presses and is let go once.
TEST_F(ShortcutGrabTapIntegrationTest, AHeldChordRepeatsAsPressesAndIsLetGoOnce) {
    makeTap({{Press::Kind::key, keyR, controlShift}}, isControlShiftR);
    runCommand("xdotool keydown ctrl+shift+r");
    EXPECT_TRUE(callbackSaw(TapEvent::keyDown, keyR, 3));
    runCommand("xdotool keyup r keyup ctrl+shift");
    runCommand("xdotool type a");
    EXPECT_TRUE(terminalShows("a")) << typed();
    EXPECT_TRUE(callbackSaw(TapEvent::keyUp, keyR));
    EXPECT_EQ(count(TapEvent::keyUp, keyR), 1u);
    std::vector<bool> repeats;
    for (const TapEvent& event : seen_)
        if (event.type == TapEvent::keyDown && event.keyCode == keyR) repeats.push_back(event.isAutoRepeat);
    ASSERT_GE(repeats.size(), 3u);
    EXPECT_FALSE(repeats.front());
    EXPECT_EQ(std::count(repeats.begin(), repeats.end(), true), static_cast<std::ptrdiff_t>(repeats.size() - 1));
}

TEST_F(ShortcutGrabTapIntegrationTest, ASlowMainThreadNeverHoldsTheKeyboard) {
    makeTap({{Press::Kind::key, keyR, controlShift}}, isControlShiftR);
    // The verdict would be drop, but the main thread answers only after the time limit (on the
    // test's clock): the press goes on, and what is typed after it follows it in order.
    platform::testing::ManualScheduler tapClock;
    const platform::testing::ScopedSharedScheduler onTheTapsClock(tapClock);
    std::thread typing([] { runCommand("xdotool key ctrl+shift+r type ab"); });
    EXPECT_TRUE(eventually([&] { return tapClock.pendingTimerCount() > 0; })) << "the press is held";
    tapClock.advance(platform::Duration(0.6));
    typing.join();
    EXPECT_TRUE(terminalShows("^Rab")) << typed();
    EXPECT_TRUE(callbackSaw(TapEvent::keyDown, keyR)) << "its action still runs";
    EXPECT_EQ(count(TapEvent::keyDown, keyR), 1u);
}

TEST_F(ShortcutGrabTapIntegrationTest, ButtonsUnderAnyModifiersModifierChordsAndRefusedGrabs) {
    // Another client holds Control-Shift-T first.
    const std::unique_ptr<Display, int (*)(Display*)> holder(XOpenDisplay(nullptr), XCloseDisplay);
    Display* other = holder.get();
    ASSERT_NE(other, nullptr);
    XGrabKey(other, XKeysymToKeycode(other, 't'), ControlMask | ShiftMask, DefaultRootWindow(other), platform::testing::xlib::falseValue,
             GrabModeAsync, GrabModeAsync);
    XSync(other, platform::testing::xlib::falseValue);

    ::testing::internal::CaptureStderr();
    makeTap({{Press::Kind::button, 3, 0, true}, {Press::Kind::key, keyT, controlShift}},
            [](const TapEvent& event) { return event.type == TapEvent::otherMouseDown; });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("another program holds key 17"), std::string::npos) << printed;

    runCommand("xdotool keydown shift click 8 keyup shift");
    ASSERT_TRUE(eventually([&] {
        platform::testing::processEvents();
        return std::count_if(seen_.begin(), seen_.end(), [](const TapEvent& e) { return e.type == TapEvent::otherMouseUp; }) == 1;
    })) << ::testing::PrintToString(seen_.size());
    const auto down = std::find_if(seen_.begin(), seen_.end(), [](const TapEvent& e) { return e.type == TapEvent::otherMouseDown; });
    ASSERT_NE(down, seen_.end());
    EXPECT_EQ(down->buttonNumber, 3);
    EXPECT_NE(down->flags & Flags::shift, 0u);

    // A modifier-only chord is seen, and its presses still reach the terminal's X client (which
    // types nothing for them); the keyboard and the pointer are not left frozen.
    seen_.clear();
    runCommand("xdotool key ctrl+alt click 8 type ab");
    EXPECT_TRUE(terminalShows("ab")) << typed();
    EXPECT_GE(std::count_if(seen_.begin(), seen_.end(), [](const TapEvent& e) { return e.type == TapEvent::flagsChanged; }), 4);
}

TEST(ShortcutGrabTapConcurrencyTest, PressesVerdictsRegrabsAndTheEndNeverLeaveTheKeyboardFrozen) {
    platform::testing::ensureApplication();
    platform::testing::PrivateXServer server;
    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
    std::size_t presses = 0;
    auto tap = platform::systemEventTapFactory()(
        {EventTap::Location::session, EventTap::Placement::headInsert, EventTap::Mode::active, EventTap::keyTapMask},
        [&](const TapEvent& event) {
            presses += isControlShiftR(event);
            return EventTap::Verdict::drop;
        });
    ASSERT_NE(tap, nullptr);
    tap->enable(true);
    const std::vector<Press> chord = {{Press::Kind::key, keyR, controlShift}};
    const std::vector<Press> chordAndButton = {{Press::Kind::key, keyR, controlShift}, {Press::Kind::button, 3, 0, true}};
    tap->setDroppablePresses(chord);

    // Presses arrive on the tap's thread while the main thread answers and grabs anew.
    std::atomic<bool> typed{false};
    std::thread typing([&] {
        for (int i = 0; i < 10; ++i) runCommand("xdotool key ctrl+shift+r click 8");
        typed = true;
    });
    for (int round = 0; !typed; ++round) {
        platform::testing::processEvents();
        if (round % 7 == 0) tap->setDroppablePresses(round % 2 ? chord : chordAndButton);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    typing.join();
    EXPECT_TRUE(eventually([&] {
        platform::testing::processEvents();
        return presses >= 1;
    }));

    // A press still frozen when the tap ends goes on, and so does everything after it.
    tap->setDroppablePresses(chord);
    runCommand("xdotool key ctrl+shift+r");
    tap.reset();
    std::vector<TapEvent> seen;
    auto listener = platform::systemEventTapFactory()(
        {EventTap::Location::session, EventTap::Placement::tailAppend, EventTap::Mode::listenOnly, EventTap::keyTapMask},
        [&](const TapEvent& event) {
            seen.push_back(event);
            return EventTap::Verdict::pass;
        });
    ASSERT_NE(listener, nullptr);
    listener->enable(true);
    runCommand("xdotool key a");
    EXPECT_TRUE(eventually([&] {
        platform::testing::processEvents();
        return std::any_of(seen.begin(), seen.end(), [](const TapEvent& e) { return e.type == TapEvent::keyUp && e.keyCode == keyA; });
    }));
    platform::ModifierKeyState::setCurrent(nullptr);
}
